/*
 * Runs the editor in which one option is added or changed. openOptionEditor takes the layout and
 * the provider container from its context, and buildOptionEditor picks the add or the edit write
 * and hands it to the dialog as a callback. saveOption checks the fields, runs that write through
 * runSave and closes the dialog. A write returns the options it found to be new, and a single new
 * one gets its recipe sheet opened before the close. The dialog and the container can go away
 * during a wait, so both are held by QPointer and tested again afterwards.
 */
#include "app/features/menu/option_editor_dialog.h"

#include "app/core/config/state_error.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/option_recipe_sheet.h"
#include "app/features/menu/parse_price_text.h"
#include "app/features/menu/price_limit_error.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace corvel {
namespace {

const QString optionEditorTag = QStringLiteral("[menu] ");

// Leaves options.save unset; the constructor fills it in, since the callback needs the dialog
// itself.
MenuEditorFrame::Options optionEditorOptions(const AppLocalizations& l10n, bool wide, bool adding) {
  MenuEditorFrame::Options options;
  options.wide = wide;
  options.title = l10n.text(adding ? menu_texts::addOption : menu_texts::editOption);
  options.saveLabel = l10n.text(menu_texts::save);
  options.cancelLabel = l10n.text(menu_texts::cancel);
  options.maxWidth = OptionEditorDialog::maxWidth;
  return options;
}

// The shared pointer keeps the target list alive for as long as the write runs. When the write
// throws, the list stays untouched and the error passes on to the awaiting runSave.
QCoro::Task<> keepResult(QCoro::Task<QList<MenuOption>> write, std::shared_ptr<QList<MenuOption>> into) {
  *into = co_await std::move(write);
}

QCoro::Task<> openConsumption(QPointer<QWidget> editor, MenuOption option) {
  if (!editor) co_return;
  QCoro::Task<> sheet = openOptionRecipeSheet(editor, std::move(option));
  co_await std::move(sheet);
}

}  // namespace

// Drops the fraction toward zero: 1500.7 gives 1500 and -1500.7 gives -1500. A NaN or an infinity
// gives 0.
qint64 wholePriceOf(const MenuOption& option) {
  // Kept within ±(2^63 − 1) so that its absolute value exists.
  constexpr qint64 largest = std::numeric_limits<qint64>::max();
  const double whole = std::trunc(option.priceDelta);
  if (!std::isfinite(whole)) return 0;
  // 9.2e18 lies just below 2^63 (about 9.223e18), so what passes both checks fits the cast;
  // casting a double outside the range of qint64 is undefined.
  if (whole >= 9.2e18) return largest;
  if (whole <= -9.2e18) return -largest;
  return static_cast<qint64>(whole);
}

OptionEditorDialog::OptionEditorDialog(ModalRoute* route, bool wide, QString groupId, std::optional<MenuOption> option,
                                       OptionSave save, QWidget* parent)
    : MenuEditorFrame(route,
                      [&] {
                        // This runs before the base exists, so the texts come from the parent or
                        // the route and not from this dialog. The option is read here while it is
                        // still whole; it is moved into option_ after the base is built.
                        MenuEditorFrame::Options options =
                            optionEditorOptions(l10nOf(parent ? parent : route), wide, !option.has_value());
                        options.save = [this] { platform::spawn(saveOption(), optionEditorTag); };
                        return options;
                      }(),
                      parent),
      groupId_(std::move(groupId)),
      option_(std::move(option)),
      write_(std::move(save)) {
  setObjectName(QStringLiteral("option-editor"));
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 8);
  nameField_ = new AppTextField(content);
  nameField_->setObjectName(QStringLiteral("option-name-field"));
  nameField_->setLabel(l10n.text(menu_texts::optionName));
  nameField_->setLiveCharLimit(maxNameLength);
  nameField_->setAutofocus(true);
  if (option_) nameField_->setText(option_->name);
  column->addWidget(nameField_);
  priceField_ = new AppTextField(content);
  priceField_->setObjectName(QStringLiteral("option-price-field"));
  priceField_->setLabel(l10n.text(menu_texts::extraPrice));
  priceField_->setKeyboardType(KeyboardType::number);
  priceField_->setInputFormatters({std::make_shared<MoneyDigitsFormatter>()});
  priceField_->setText(formatSignedAmount(option_ ? wholePriceOf(*option_) : 0));
  column->addWidget(priceField_);
  auto* help = new PlainLabel(l10n.text(menu_texts::extraPriceHelp), appFont(12, 500), palette::mutedText, content);
  help->setObjectName(QStringLiteral("option-price-help"));
  column->addWidget(help);
  column->addSpacing(4);
  if (option_) {
    consumption_ = new SecondaryButton(l10n.text(menu_texts::ingredientConsumption), content);
    consumption_->setObjectName(QStringLiteral("option-consumption"));
    consumption_->setIconName(QStringLiteral("menu_book"));
    consumption_->setAccessibleName(consumption_->text());
    // The sheet gets the option as it was when the editor opened, without edits still unsaved in
    // the fields.
    const MenuOption shown = *option_;
    consumption_->setOnPressed([this, shown] { platform::spawn(openConsumption(this, shown), optionEditorTag); });
    column->addWidget(consumption_, 0, Qt::AlignLeft);
  } else {
    auto* note = new PlainLabel(l10n.text(menu_texts::saveOptionFirst), appFont(12, 500), palette::mutedText, content);
    note->setObjectName(QStringLiteral("option-new-note"));
    column->addWidget(note);
  }
  setContent(content);
  connect(nameField_, &AppTextField::submitted, this, [this] { platform::spawn(saveOption(), optionEditorTag); });
}

// Trims the name, so " Large " is saved as "Large", and ends without a write when nothing is left.
// The length is checked before the price, and the first refusal found is the one shown. The dialog
// stays open after a refusal or a failed save.
QCoro::Task<> OptionEditorDialog::saveOption() {
  if (isSaving()) co_return;
  const QPointer<OptionEditorDialog> self(this);
  const QString name = nameField_->text().trimmed();
  if (name.isEmpty()) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  const std::optional<qint64> amount = parsePriceText(priceField_->text());
  // A price too long to read is beyond the limit as well.
  std::optional<QString> refusal = tooLongError(l10n, name, maxNameLength);
  // An unreadable amount is replaced by one above the limit and so draws the same refusal; the
  // dereference of amount below relies on that.
  if (!refusal) refusal = amount ? priceLimitError(l10n, *amount) : priceLimitError(l10n, maxMenuPrice + 1);
  if (refusal) {
    showToast(this, *refusal, false);
    co_return;
  }
  // Copied into the coroutine's frame before the wait, because the dialog and its write_ may be
  // destroyed meanwhile.
  const OptionSave write = write_;
  const bool adding = !option_;
  // The write's result is kept aside: runSave awaits a task without one.
  auto added = std::make_shared<QList<MenuOption>>();
  const bool saved = co_await runSave(keepResult(write(name, *amount), added));
  if (!saved || !self) co_return;
  // With none or several new options there is no telling which one was just added, so the dialog
  // closes without a recipe sheet.
  if (adding && added->size() == 1) {
    QCoro::Task<> sheet = openOptionRecipeSheet(this, added->first());
    co_await std::move(sheet);
    if (!self) co_return;
  }
  closeSaved();
}

namespace {

// MenuRepository ignores the reply to an add, so the new option is found by comparing ids: with a
// and b noted before and a, b and c listed afterwards, c is returned. An option added elsewhere in
// the meantime shows up as new too.
QCoro::Task<QList<MenuOption>> addOptionNotingNew(QPointer<platform::ProviderContainer> container, QString groupId,
                                                  QString name, qint64 priceDelta) {
  // Thrown and not returned as an empty list, which saveOption would take for a finished save.
  if (!container) throw StateError(QStringLiteral("the menu was closed while an option was being added"));
  QSet<QString> before;
  for (const MenuOption& option : optionsOfGroup(*container, groupId)) before.insert(option.id);
  QCoro::Task<> adding = container->notifier(optionGroupsProvider).addMenuOption(groupId, std::move(name), priceDelta);
  co_await std::move(adding);
  QList<MenuOption> added;
  // The add has already gone through at this point, so a lost container is no error and just
  // yields no new options.
  if (!container) co_return added;
  // The list after the add's reload, or after the menu's refresh that may have followed it; when
  // that fails the option is still added, only no sheet opens.
  QList<OptionGroup> groups;
  try {
    QCoro::Task<QList<OptionGroup>> loading = container->future(optionGroupsProvider);
    groups = co_await std::move(loading);
  } catch (...) {
    co_return added;
  }
  for (const MenuOption& option : optionsOfGroupIn(groups, groupId)) {
    if (!before.contains(option.id)) added.append(option);
  }
  co_return added;
}

// Returns an empty list to fit OptionSave, so that saveOption opens no recipe sheet after an edit.
// A failed edit leaves as an exception.
QCoro::Task<QList<MenuOption>> editOptionKeeping(QPointer<platform::ProviderContainer> container, QString optionId,
                                                 QString name, qint64 priceDelta) {
  if (!container) throw StateError(QStringLiteral("the menu was closed while an option was being edited"));
  QCoro::Task<> editing = container->notifier(optionGroupsProvider).editMenuOption(optionId, std::move(name), priceDelta);
  co_await std::move(editing);
  co_return QList<MenuOption>{};
}

QWidget* buildOptionEditor(ModalRoute* route, bool wide, const QString& groupId,
                           const std::optional<MenuOption>& option,
                           const QPointer<platform::ProviderContainer>& container) {
  // An existing option is written by its own id and a new one under its group's id. The callbacks
  // hold the container by QPointer, so an open editor does not keep it alive.
  OptionSave save;
  if (option) {
    const QString optionId = option->id;
    save = [container, optionId](QString name, qint64 price) {
      return editOptionKeeping(container, optionId, std::move(name), price);
    };
  } else {
    save = [container, groupId](QString name, qint64 price) {
      return addOptionNotingNew(container, groupId, std::move(name), price);
    };
  }
  return new OptionEditorDialog(route, wide, groupId, option, std::move(save), route);
}

}  // namespace

QCoro::Task<> openOptionEditor(QWidget* context, QString groupId, std::optional<MenuOption> option) {
  // Width and container are read before the sheet is built, so the builder does not touch the
  // context later. The wide or narrow layout is therefore settled at opening.
  const bool wide = isWide(context);
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(context);
  ModalBuilder builder = [wide, groupId, option, container](ModalRoute* route) {
    return buildOptionEditor(route, wide, groupId, option, container);
  };
  QCoro::Task<std::optional<bool>> closed = showAdaptiveSheet<bool>(context, std::move(builder));
  co_await std::move(closed);
}

}  // namespace corvel
