/*
 * Shows one option as a row and sends its status changes. setOption is the single place where
 * option_ reaches the widgets; the constructor and a locale change both go through it. A flipped
 * switch moves at once and a spawned coroutine sends the change, putting the switch back from
 * option_ on failure. The recipe mark is decided separately in updateView, which the consumer also
 * calls when a watched recipe changes.
 */
#include "app/features/menu/option_row.h"

#include "app/core/errors/error_message.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_page.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_switch.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/option_editor_dialog.h"
#include "app/features/menu/menu_icon_button.h"
#include "app/ui/app_fonts.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

const QString optionRowTag = QStringLiteral("[menu] ");
constexpr qreal rowRadius = 12;

// The container is passed apart from the row, so the request can go on when the row is deleted
// meanwhile. attempt turns an exception into a value; on success nothing is left to do here, as
// the switch already shows the new position.
QCoro::Task<> toggleOptionFromRow(QPointer<OptionRow> row, QPointer<platform::ProviderContainer> container,
                                  MenuOption option) {
  if (!container) co_return;
  QCoro::Task<> toggling = container->notifier(optionGroupsProvider).toggleMenuOptionStatus(option);
  const auto attempted = co_await platform::attempt(std::move(toggling));
  const std::exception_ptr failure = attempted.failure();
  if (!failure || !row) co_return;
  // The switch goes back even when the menu page is not shown; only the toast depends on that.
  row->showLoadedStatus();
  if (menuPageShown(row)) showToast(row, errorMessage(failure, l10nOf(row)), false);
}

QCoro::Task<> editOptionFromRow(QPointer<OptionRow> row, QString groupId, MenuOption option) {
  if (!row) co_return;
  QCoro::Task<> editing = openOptionEditor(row, std::move(groupId), std::move(option));
  co_await std::move(editing);
  // updateView watches a recipe only if the container holds it. A recipe first loaded from within
  // the editor would go unnoticed without this second look.
  if (row) row->updateView();
}

}  // namespace

QString optionPriceText(const MenuOption& option) {
  const qint64 amount = wholePriceOf(option);
  if (amount == 0) return QStringLiteral("—");
  // A negative amount brings its own sign from formatMoney, so only a positive one gets a sign
  // added.
  if (amount < 0) return formatMoney(amount);
  return QStringLiteral("+") + formatMoney(amount);
}

// The widgets start without texts; the closing setOption fills them and so must come after all of
// them exist.
OptionRow::OptionRow(QString groupId, const MenuOption& option, QWidget* parent)
    : QWidget(parent), groupId_(std::move(groupId)), option_(option), consumer_(this, [this] { updateView(); }) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 6, 6);
  row->setSpacing(8);
  name_ = new ElidedLabel({}, this);
  name_->setObjectName(QStringLiteral("option-row-name"));
  name_->setFont(appFont(14, 600));
  row->addWidget(name_, 1);
  recipeMark_ = new IconView(QStringLiteral("menu_book"), 16, QColor::fromRgb(palette::success), this);
  recipeMark_->setObjectName(QStringLiteral("option-row-recipe-mark"));
  row->addWidget(recipeMark_);
  price_ = new PlainLabel({}, appFont(13, 500), palette::mutedText, this);
  price_->setObjectName(QStringLiteral("option-row-price"));
  price_->setWordWrap(false);
  row->addWidget(price_);
  // The callback moves the switch itself before sending, so the new position shows without waiting
  // for the service.
  switch_ = new MenuSwitch(
      option_.isActive(),
      [this](bool value) {
        switch_->setChecked(value);
        toggle();
      },
      {}, this);
  switch_->setObjectName(QStringLiteral("option-row-switch"));
  row->addWidget(switch_);
  edit_ = new MenuIconButton(
      {.icon = QStringLiteral("edit"),
       .color = QColor::fromRgb(palette::mutedText),
       .hoverColor = QColor::fromRgb(palette::accent),
       .side = 40,
       .iconSize = 20},
      {}, [this] { edit(); }, this);
  edit_->setObjectName(QStringLiteral("option-row-edit"));
  row->addWidget(edit_);
  setOption(option);
}

// Puts the switch on the option's own status, replacing any position it was flipped to.
void OptionRow::setOption(const MenuOption& option) {
  option_ = option;
  const AppLocalizations& l10n = l10nOf(this);
  name_->setText(option_.name);
  name_->setColor(withOpacity(palette::text, option_.isActive() ? 1.0 : dimmedOpacity));
  price_->setText(optionPriceText(option_));
  switch_->setChecked(option_.isActive());
  switch_->setLabel(option_.name);
  edit_->setLabel(l10n.text(menu_texts::editOption));
  recipeMark_->setToolTip(l10n.text(menu_texts::hasRecipe));
  recipeMark_->setAccessibleName(l10n.text(menu_texts::hasRecipe));
  updateView();
}

// Asks isHidden rather than isVisible, which would also be false while the row or one of its
// parents is not shown.
bool OptionRow::showsRecipeMark() const { return !recipeMark_->isHidden(); }

void OptionRow::showLoadedStatus() { switch_->setChecked(option_.isActive()); }

// Starts from the option's own flag and lets a loaded recipe overrule it: an empty list hides the
// mark even when hasRecipe is true. While the recipe has no value, the flag stands. The exists
// test keeps rows from asking for recipes that the container does not hold.
void OptionRow::updateView() {
  bool marked = option_.hasRecipe;
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  if (container && container->exists(optionRecipeProvider(option_.id))) {
    const platform::AsyncValue<QList<OptionRecipeLine>> lines = consumer_.watch(optionRecipeProvider(option_.id));
    if (lines.hasValue()) marked = !lines.value().isEmpty();
  }
  recipeMark_->setVisible(marked);
}

// option_ still has the status from before the flip, because moving the switch does not change it.
void OptionRow::toggle() {
  platform::spawn(toggleOptionFromRow(this, platform::providerContainerOf(this), option_), optionRowTag);
}

void OptionRow::edit() { platform::spawn(editOptionFromRow(this, groupId_, option_), optionRowTag); }

void OptionRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  painter.setBrush(QColor::fromRgb(palette::surface));
  // A pen 1 px wide is centred on its path, so the half-pixel inset keeps the border inside the
  // widget: a 200 by 40 row is outlined from 0.5 to 199.5 and from 0.5 to 39.5.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rowRadius, rowRadius);
}

void OptionRow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The same option is applied again only to look up its texts in the new locale.
  if (event->type() == QEvent::LocaleChange) setOption(option_);
}

}  // namespace corvel
