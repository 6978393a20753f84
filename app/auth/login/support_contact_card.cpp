/*
 * Holds one content maker for the whole program and calls it as each card is built. A card made
 * before the maker is set stays empty, since it is not asked again.
 */
#include "app/auth/login/support_contact_card.h"

#include <QVBoxLayout>

namespace corvel {
namespace {

// A function's static is built on first use, so the setter works however early it is called.
SupportContactCardContent& supportContactCardContent() {
  static SupportContactCardContent make;
  return make;
}

}  // namespace

void setSupportContactCardContent(SupportContactCardContent make) { supportContactCardContent() = std::move(make); }

SupportContactCard::SupportContactCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("support-contact-card"));
  const SupportContactCardContent& make = supportContactCardContent();
  if (!make) {
    setFixedSize(0, 0);
    return;
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(make(this));
}

}  // namespace corvel
