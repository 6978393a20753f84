/*
 * Shows the payslips page: a header, then either an empty view or the chosen payslip with the list
 * of other periods and a note. The constructor builds the widgets once, and updateView refills
 * them from payslipsProvider. Loading and failure are left to the PageStateStack, and showPayslips
 * runs only when there is a list to show. A tap on another period or a resize does not touch the
 * views directly: it asks the consumer for an update, which leads back through updateView, so the
 * layout and the choice are worked out in one place.
 */
#include "app/features/payroll/payslips_screen.h"

#include "app/features/payroll/other_periods_list.h"
#include "app/features/payroll/payroll_providers.h"
#include "app/features/payroll/payroll_texts.h"
#include "app/features/payroll/payslip_breakdown.h"
#include "app/features/payroll/payslip_choice.h"
#include "app/features/payroll/payslip_hero_card.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/page_state_stack.h"
#include "app/ui/states/screen_header.h"

#include <QBoxLayout>
#include <QPainter>

namespace corvel {

// ---- PayslipsHeader ----

PayslipsHeader::PayslipsHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payslips-header"));
  const AppLocalizations& l10n = l10nOf(parent);
  auto* titles = new QWidget(this);
  auto* column = makeColumn(titles, 4);
  title_ = new PlainLabel(l10n.text(payroll_texts::title), appFont(24, 800), palette::text, titles);
  title_->setObjectName(QStringLiteral("payslips-title"));
  subtitle_ = new PlainLabel(l10n.text(payroll_texts::subtitle), appFont(14), palette::mutedText, titles);
  subtitle_->setObjectName(QStringLiteral("payslips-subtitle"));
  subtitle_->setWordWrap(false);
  column->addWidget(title_);
  column->addWidget(subtitle_);
  makeColumn(this)->addWidget(new ScreenHeader(titles, this));
}

// Called on each refill, as both settings follow the window width; a hidden subtitle also gives up
// its space in the column.
void PayslipsHeader::setWidths(bool desktop, bool wide) {
  title_->setFont(appFont(desktop ? 28 : 24, 800));
  subtitle_->setVisible(wide);
}

// ---- PayslipsEmptyView ----

PayslipsEmptyView::PayslipsEmptyView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payslips-empty"));
  auto* column = makeColumn(this, 12, QMargins(16, 48, 16, 24));
  column->addWidget(new IconView(QStringLiteral("payments"), 48, QColor::fromRgb(palette::mutedText), this), 0,
                    Qt::AlignHCenter);
  auto* text = new PlainLabel(l10nOf(parent).text(payroll_texts::empty), appFont(15), palette::mutedText, this);
  text->setObjectName(QStringLiteral("payslips-empty-text"));
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
}

// ---- PayslipReferenceNote ----

PayslipReferenceNote::PayslipReferenceNote(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payslip-reference-note"));
  auto* column = makeColumn(this, 0, 14);
  auto* text = new PlainLabel(l10nOf(parent).text(payroll_texts::referenceNote), appFont(13),
                              toneTextColor(ChipTone::warning).rgba(), this);
  text->setObjectName(QStringLiteral("payslip-reference-text"));
  column->addWidget(text);
}

void PayslipReferenceNote::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withOpacity(toneBaseColor(ChipTone::warning), 0.35), 1));
  p.setBrush(toneTint(ChipTone::warning));
  // Half a pixel in on each side, so the 1-pixel border is not clipped at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- PayslipsScreen ----

PayslipsScreen::PayslipsScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("payslips-screen"));
  // The callback may run after the screen is gone; a QPointer then reads as null, where a captured
  // this would dangle.
  QPointer<QWidget> self(this);
  page_ = new PageStateStack([self] { return awaitProviderOf(self, payslipsProvider); }, this);
  makeColumn(this)->addWidget(page_);
  QWidget* content = page_->content();
  // The column belongs to the stack's content, not to the screen, and is kept because its margins
  // change with the width.
  column_ = makeColumn(content, 0);
  header_ = new PayslipsHeader(content);
  column_->addWidget(header_);
  column_->addSpacing(16);
  empty_ = new PayslipsEmptyView(content);
  column_->addWidget(empty_);

  block_ = new QWidget(content);
  blockLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, block_);
  blockLayout_->setContentsMargins(0, 0, 0, 0);
  blockLayout_->setSpacing(24);
  auto* main = new QWidget(block_);
  auto* mainColumn = makeColumn(main, 16);
  hero_ = new PayslipHeroCard(main);
  breakdown_ = new PayslipBreakdown(main);
  mainColumn->addWidget(hero_);
  mainColumn->addWidget(breakdown_);
  // Side by side, the list of other periods can be the taller column; the stretch takes up the
  // difference, so the hero and the breakdown stay at the top.
  mainColumn->addStretch(1);
  // The order of these two additions matters: showPayslips sets the stretch of the main part as
  // item 0 and of the other periods as item 1.
  blockLayout_->addWidget(main);
  others_ = new OtherPeriodsList(block_);
  blockLayout_->addWidget(others_);
  column_->addWidget(block_);
  column_->addSpacing(24);
  note_ = new PayslipReferenceNote(content);
  column_->addWidget(note_);
  column_->addStretch(1);
  // Comes last because it uses the widgets created above.
  updateView();
}

void PayslipsScreen::updateView() {
  // Watching, rather than reading once, is what brings the consumer back here when the payslips
  // change.
  const platform::AsyncValue<QList<Payslip>> payslips = consumer_.watch(payslipsProvider);
  // A false result means there is no list to show, so value() must not be reached. The function
  // passed in is the way to load again: it invalidates the provider.
  if (!page_->showStateOf(payslips, [this] { consumer_.invalidate(payslipsProvider); })) return;
  showPayslips(payslips.value());
  // The page is brought up after it has been filled, so it does not appear with the previous
  // contents.
  page_->showPage();
}

void PayslipsScreen::showPayslips(const QList<Payslip>& payslips) {
  const bool desktop = screenWidth(this) >= desktopBreakpoint;
  const bool wide = isWide(this);
  // The side margin is 32 on a desktop width, 28 on other wide windows and 16 on narrow ones.
  const int side = desktop ? 32 : wide ? 28 : 16;
  column_->setContentsMargins(side, 16, side, bottomBarInset(this) + 16);
  header_->setWidths(desktop, wide);
  blockLayout_->setDirection(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // On a desktop the width is shared 4 to 3: with 724 pixels, 24 go to the spacing, leaving 400
  // and 300 if the contents allow it. Stacked, the stretch returns to 0 so that neither part is
  // pulled taller.
  blockLayout_->setStretch(0, desktop ? 4 : 0);
  blockLayout_->setStretch(1, desktop ? 3 : 0);

  const bool empty = payslips.isEmpty();
  empty_->setVisible(empty);
  block_->setVisible(!empty);
  note_->setVisible(!empty);
  // For an empty list the chosen position would be -1, which must not be used as an index below.
  if (empty) return;
  // picked_ may name a payslip that a reload has removed; the choice then falls back to the first
  // one.
  const PayslipChoice choice = choosePayslip(payslips, picked_);
  hero_->setPayslip(payslips[choice.shown]);
  breakdown_->setPayslip(payslips[choice.shown]);
  others_->setPeriods(payslips, choice.others, choice.latest, [this](const QString& key) { pick(key); });
}

// Keeps the key rather than a position or a payslip, so the choice survives a reload that changes
// the order of payslips with ids.
void PayslipsScreen::pick(const QString& pickKey) {
  picked_ = pickKey;
  consumer_.scheduleUpdate();
}

void PayslipsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The margins, the title size and the direction of the block depend on the width, so a resize
  // needs the same update as new data.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
