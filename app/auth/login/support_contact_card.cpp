#include "app/auth/login/support_contact_card.h"

namespace corvel {

SupportContactCard::SupportContactCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("support-contact-card"));
  setFixedSize(0, 0);
}

}  // namespace corvel
