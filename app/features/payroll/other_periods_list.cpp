/*
 * Lists payslips of other periods as pressable cards showing the period and the net pay.
 * setPeriods gives KeyedList a set of keys with one function that makes a row and one that
 * refreshes it, and the list calls them as rows come into view. Pressing a card passes that
 * payslip's pick key to the caller's function. The caller's indices refer to positions in the full
 * payslip list, so both lists travel together.
 */
#include "app/features/payroll/other_periods_list.h"

#include "app/core/format/money_format.h"
#include "app/features/payroll/payroll_texts.h"
#include "app/features/payroll/payslip_choice.h"
#include "app/features/payroll/payslip_format.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSet>

namespace corvel {

OtherPeriodRow::OtherPeriodRow(const Payslip& payslip, std::function<void()> onPick, QWidget* parent)
    : PressableInkTile(parent) {
  auto* inner = new QWidget(this);
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(16, 14, 12, 14);
  row->setSpacing(12);
  label_ = new ElidedLabel({}, inner);
  label_->setObjectName(QStringLiteral("other-period-label"));
  label_->setFont(appFont(15, 600));
  label_->setColor(QColor::fromRgb(palette::text));
  row->addWidget(label_, 1);
  net_ = new PlainLabel({}, appFont(15, 700), palette::text, inner);
  net_->setObjectName(QStringLiteral("other-period-net"));
  net_->setWordWrap(false);
  row->addWidget(net_);
  row->addWidget(new IconView(QStringLiteral("chevron_right"), 20, QColor::fromRgb(palette::mutedText), inner));
  setContent(inner);
  setToolTip(l10nOf(parent).text(payroll_texts::viewPeriod));
  setMouseCursor(Qt::PointingHandCursor);
  // Fills the labels through the same path as a later refresh, so it has to come after both labels
  // exist.
  setPayslip(payslip, std::move(onPick));
}

void OtherPeriodRow::setPayslip(const Payslip& payslip, std::function<void()> onPick) {
  label_->setText(payslipPeriodLabel(l10nOf(this), payslip));
  net_->setText(formatMoney(payslip.net));
  // Read back from the labels, so it must follow both setText calls; the card is then announced as
  // the period, a comma and the net pay.
  setSemanticLabel(label_->text() + QStringLiteral(", ") + net_->text());
  // The handler is replaced along with the texts, otherwise a reused row would still pick its
  // former payslip.
  setOnPressed(std::move(onPick));
}

QString OtherPeriodRow::labelText() const { return label_->text(); }
QString OtherPeriodRow::netText() const { return net_->text(); }

void OtherPeriodRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool hovered = states().testFlag(InteractionState::hovered);
  paintCard(
      p, QRectF(rect()),
      CardStyle{.fill = hovered ? palette::surfaceMuted : palette::surface, .border = palette::outline, .radius = 16});
}

// The fill colour depends on the hovered state, so a state change has to schedule a repaint.
void OtherPeriodRow::onStatesChanged(InteractionStates) { update(); }

OtherPeriodsList::OtherPeriodsList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("other-periods"));
  auto* column = makeColumn(this, 12);
  title_ = new PlainLabel({}, appFont(17, 700), palette::text, this);
  title_->setObjectName(QStringLiteral("other-periods-title"));
  column->addWidget(title_);
  rows_ = new KeyedList(this);
  rows_->buildOnlyInView();
  rows_->setSpacing(0, 16);
  column->addWidget(rows_);
  column->addStretch(1);
}

void OtherPeriodsList::setPeriods(const QList<Payslip>& payslips, const QList<qsizetype>& others, bool latest,
                                  const Pick& pick) {
  // With no other periods the whole section hides, title included; the steps below still run and
  // leave the list without rows.
  setVisible(!others.isEmpty());
  title_->setText(l10nOf(this).text(latest ? payroll_texts::previousPeriods : payroll_texts::otherPeriods));
  // Two payslips may share an id: each row keeps a key of its own.
  QStringList keys;
  QSet<QString> seen;
  for (const qsizetype index : others) {
    QString key = QStringLiteral("other-period-") + payslipPickKey(payslips, index);
    // If indices 2 and 5 both give the pick key "k7", the rows become "other-period-k7" and
    // "other-period-k7~5". The suffix uses the index in the full list, which tells the repeated
    // rows apart.
    if (seen.contains(key)) key += QLatin1Char('~') + QString::number(index);
    seen.insert(key);
    keys.append(key);
  }
  // Kept by the list, which makes a row when it comes into view: they hold copies.
  const auto pickOf = [payslips, others, pick](int row) {
    const QString pickKey = payslipPickKey(payslips, others[row]);
    // The caller receives the plain pick key, without the prefix or the suffix that serve only to
    // identify rows. It is computed beforehand, so the handler need not hold the lists.
    return [pick, pickKey] { pick(pickKey); };
  };
  rows_->setItems(
      keys,
      [this, payslips, others, keys, pickOf](int row) -> QWidget* {
        // A row number is a position in others, whose entry is in turn the position in payslips:
        // with others {0, 2}, row 1 shows payslips[2].
        auto* tile = new OtherPeriodRow(payslips[others[row]], pickOf(row), rows_);
        tile->setObjectName(keys[row]);
        return tile;
      },
      [payslips, others, pickOf](QWidget* child, int row) {
        // The cast is unchecked and relies on the function above making nothing but OtherPeriodRow
        // widgets; a second kind of row would need a check here.
        static_cast<OtherPeriodRow*>(child)->setPayslip(payslips[others[row]], pickOf(row));
      });
}

QString OtherPeriodsList::titleText() const { return title_->text(); }

}  // namespace corvel
