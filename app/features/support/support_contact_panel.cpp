/*
 * Shows the support contacts in a card that follows supportContactProvider. updateView() reads the
 * provider through the consumer and either hides the panel or passes the contact to showContact(),
 * which keeps a copy in shown_. A locale change fills the texts again from that copy without going
 * back to the provider.
 */
#include "app/features/support/support_contact_panel.h"

#include "app/features/support/support_contact_row.h"
#include "app/features/support/support_providers.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QPainter>

namespace corvel {
namespace {

constexpr int supportCardPadding = 16;
constexpr qreal supportCardRadius = 12;

}  // namespace

SupportContactPanel::SupportContactPanel(QWidget* parent)
    : QWidget(parent),
      title_(new PlainLabel(QString(), appFont(15, 700), palette::text, this)),
      email_(new SupportContactRow(QStringLiteral("mail"), this)),
      phone_(new SupportContactRow(QStringLiteral("phone"), this)),
      zalo_(new SupportContactRow(QStringLiteral("chat_bubble"), this)),
      hours_(new PlainLabel(QString(), appFont(12, 400), palette::mutedText, this)) {
  setObjectName(QStringLiteral("support-contact-panel"));
  email_->setObjectName(QStringLiteral("support-contact-email"));
  phone_->setObjectName(QStringLiteral("support-contact-phone"));
  zalo_->setObjectName(QStringLiteral("support-contact-zalo"));
  hours_->setObjectName(QStringLiteral("support-contact-hours"));
  title_->setObjectName(QStringLiteral("support-contact-title"));
  QVBoxLayout* column = makeColumn(this, 10, supportCardPadding);
  column->addWidget(title_);
  column->addWidget(email_);
  column->addWidget(phone_);
  column->addWidget(zalo_);
  column->addWidget(hours_);
  // Maximum makes the height hint an upper limit, so a layout with room to spare does not stretch
  // the card.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // The provider is watched inside updateView(), so this first call starts the watching. It comes
  // after the rows are built because showContact() writes to them.
  updateView();
}

void SupportContactPanel::updateView() {
  const platform::AsyncValue<SupportContact> contact = consumer_.watch(supportContactProvider);
  const SupportContact* held = contact.valueOrNull();
  if (!held || !held->hasChannel()) {
    hide();
    return;
  }
  showContact(*held);
  show();
}

void SupportContactPanel::showContact(const SupportContact& contact) {
  shown_ = contact;
  const AppLocalizations& texts = l10nOf(this);
  title_->setText(texts.text(support_texts::contactTitle));
  email_->setText(contact.email);
  // Empty rows are hidden rather than left blank, so the column closes up: with a phone and hours
  // alone, it shows title, phone and hours.
  email_->setVisible(!contact.email.isEmpty());
  phone_->setText(contact.phone);
  phone_->setVisible(!contact.phone.isEmpty());
  zalo_->setText(contact.zalo);
  zalo_->setVisible(!contact.zalo.isEmpty());
  hours_->setText(texts.text(support_texts::contactHours) + contact.hours);
  hours_->setVisible(!contact.hours.isEmpty());
}

void SupportContactPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Until a first contact was shown, shown_ is all empty and there is nothing to translate again.
  if (event->type() == QEvent::LocaleChange && shown_.hasChannel()) showContact(shown_);
}

void SupportContactPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(palette::outline), 1));
  p.setBrush(QColor::fromRgba(palette::surface));
  // A 1 px pen is centred on its path; the half-pixel inset keeps the whole border inside the
  // widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), supportCardRadius, supportCardRadius);
}

}  // namespace corvel
