/*
 * Builds the menu page from a header, with the title and the segmented tabs, and a gated stack of
 * the three tab pages. A click on a segment comes back through the callback to selectTab, which
 * brings selected_, the segments and the stack to one index. Labels, pages and the TabIndex values
 * must therefore keep the same order. A resize recomputes the side padding and the tabs' width,
 * and a locale change reads the header's texts again.
 */
#include "app/features/menu/menu_screen.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/dishes_tab.h"
#include "app/features/menu/menu_categories_tab.h"
#include "app/features/menu/menu_layout.h"
#include "app/features/menu/menu_page.h"
#include "app/features/menu/menu_segmented_tabs.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/option_groups_tab.h"
#include "app/shell/work_gate.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

QStringList menuTabLabels(const AppLocalizations& l10n) {
  return {l10n.text(menu_texts::categoriesTab), l10n.text(menu_texts::dishesTab),
          l10n.text(menu_texts::optionGroupsTab)};
}

}  // namespace

MenuScreen::MenuScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("menu-screen"));
  markMenuPage(this);
  const AppLocalizations& l10n = l10nOf(this);
  QVBoxLayout* column = makeColumn(this);

  header_ = new QWidget(this);
  QVBoxLayout* headerColumn = makeColumn(header_, 12);
  title_ = new PlainLabel(l10n.text(menu_texts::title), appFont(24, 800), palette::text, header_);
  title_->setObjectName(QStringLiteral("menu-title"));
  title_->setWordWrap(false);
  headerColumn->addWidget(title_);
  tabs_ = new MenuSegmentedTabs(menuTabLabels(l10n), selected_, [this](int index) { selectTab(index); }, header_);
  tabs_->setMaximumWidth(tabsMaxWidth);
  headerColumn->addWidget(tabs_, 0, Qt::AlignLeft);
  column->addWidget(header_);

  auto* tabsArea = new QWidget;
  QVBoxLayout* areaColumn = makeColumn(tabsArea);
  stack_ = new QStackedWidget(tabsArea);
  stack_->setObjectName(QStringLiteral("menu-tab-stack"));
  areaColumn->addWidget(stack_);
  gate_ = gateWork(tabsArea, this);
  column->addSpacing(12);
  column->addWidget(gate_, 1);
  // Built inside the screen, so that each tab finds the scopes from its construction on.
  categories_ = new MenuCategoriesTab(stack_);
  dishes_ = new DishesTab(stack_);
  optionGroups_ = new OptionGroupsTab(stack_);
  stack_->addWidget(categories_);
  stack_->addWidget(dishes_);
  stack_->addWidget(optionGroups_);
  // The stack shows its first page as soon as one is added, so the starting tab is set after all
  // three are in.
  stack_->setCurrentIndex(selected_);
  // No resize has arrived yet during construction, so the first padding is set by hand.
  updatePadding();
}

void MenuScreen::selectTab(int index) {
  if (index < 0 || index >= stack_->count()) return;
  selected_ = index;
  tabs_->setSelectedIndex(index);
  stack_->setCurrentIndex(index);
}

// The left-aligned tabs would stay at their size hint, so a minimum width stretches them over the
// space between the paddings, up to tabsMaxWidth. With a side of 16, a width of 400 gives 368 and
// a width of 1000 gives 460.
void MenuScreen::updatePadding() {
  const int side = menuSidePadding(this);
  header_->layout()->setContentsMargins(side, 20, side, 0);
  tabs_->setMinimumWidth(std::min(tabsMaxWidth, std::max(0, width() - 2 * side)));
}

void MenuScreen::retranslate() {
  const AppLocalizations& l10n = l10nOf(this);
  title_->setText(l10n.text(menu_texts::title));
  tabs_->setLabels(menuTabLabels(l10n));
}

void MenuScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updatePadding();
}

void MenuScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

}  // namespace corvel
