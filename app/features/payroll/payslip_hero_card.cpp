/*
 * Builds and fills the card at the top of the page. The constructors create the labels empty and
 * fix their fonts and colours; setPayslip then fills them and can be called again for another
 * payslip. The period label and the work units come from the shared format functions, and the
 * caption depends on whether those two are the same text. Both widgets paint their own background,
 * on which the labels lie as children.
 */
#include "app/features/payroll/payslip_hero_card.h"

#include "app/core/format/money_format.h"
#include "app/features/payroll/payroll_texts.h"
#include "app/features/payroll/payslip_format.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/shrink_to_fit_label.h"
#include "app/ui/states/surface_card.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

LockedBadge::LockedBadge(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("locked-badge"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  auto* text = new PlainLabel(l10nOf(parent).text(payroll_texts::locked), appFont(11, 700), palette::onAccent, this);
  text->setObjectName(QStringLiteral("locked-badge-text"));
  text->setWordWrap(false);
  row->addWidget(text);
  // Keeps the pill at the size of its text, so the layout neither stretches nor squeezes it.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LockedBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withOpacity(palette::onAccent, 0.7), 1));
  p.setBrush(Qt::NoBrush);
  // A 1-pixel pen is centred on its path, so insetting by half a pixel keeps the whole outline
  // inside the widget. At 24 pixels high the box is 23 high, and a radius of 11.5 makes the ends
  // half circles.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

PayslipHeroCard::PayslipHeroCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payslip-hero"));
  auto* column = makeColumn(this, 10, 20);
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  period_ = new ElidedLabel({}, this);
  period_->setObjectName(QStringLiteral("payslip-period"));
  period_->setFont(appFont(15, 600));
  period_->setColor(QColor::fromRgb(palette::onAccent));
  // The period takes the spare width, so a long one is cut short instead of pushing the badge out
  // of the card.
  top->addWidget(period_, 1);
  top->addWidget(new LockedBadge(this), 0, Qt::AlignVCenter);
  column->addLayout(top);
  net_ = new ShrinkToFitLabel({}, this);
  net_->setObjectName(QStringLiteral("payslip-net"));
  net_->setFont(appFont(36, 800));
  net_->setColor(QColor::fromRgb(palette::onAccent));
  column->addWidget(net_);
  caption_ = new PlainLabel({}, appFont(14), palette::onAccent, this);
  caption_->setObjectName(QStringLiteral("payslip-net-caption"));
  caption_->setWordWrap(false);
  // Replaces the full-strength colour given to the constructor with a fainter one, so the caption
  // stands back behind the net pay.
  caption_->setColor(withOpacity(palette::onAccent, 0.85));
  column->addWidget(caption_);
}

void PayslipHeroCard::setPayslip(const Payslip& payslip) {
  const AppLocalizations& l10n = l10nOf(this);
  const QString label = payslipPeriodLabel(l10n, payslip);
  const QString units = payslipWorkUnitsText(l10n, payslip);
  period_->setText(label);
  net_->setText(formatMoney(payslip.net));
  const QString netPay = l10n.text(payroll_texts::netPay);
  // Without a known period the label is already the work units, and repeating them would show "7.5
  // hours worked" twice. Otherwise the caption reads "Net pay · 22 days worked".
  caption_->setText(label == units ? netPay : netPay + QStringLiteral(" · ") + units);
  // Reads the amount back from net_, so this has to come after its text is set.
  setAccessibleName(label + QStringLiteral(", ") + net_->text());
}

QString PayslipHeroCard::periodText() const { return period_->text(); }
QString PayslipHeroCard::netText() const { return net_->text(); }
QString PayslipHeroCard::captionText() const { return caption_->text(); }

// The labels use the on-accent colour, which relies on this gradient being behind them.
void PayslipHeroCard::paintEvent(QPaintEvent*) { paintGradientCard(this, palette::backdropGradient, 20); }

}  // namespace corvel
