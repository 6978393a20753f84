/*
 * Supplies the general RecipeSheet with the recipe of one menu option. watchLines maps the
 * provider's lines to display rows and hands lines_ to linesOf; removeLine later finds the full
 * line there by its id. Retry and opening both invalidate the option's recipe in the container,
 * while adding and removing go through dialogs run as spawned coroutines.
 */
#include "app/features/menu/option_recipe_sheet.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/confirm_remove_recipe_line.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/recipe_amount_text.h"
#include "app/features/menu/recipe_line_dialog.h"
#include "app/ui/palette.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

const QString optionRecipeTag = QStringLiteral("[menu] ");

// Both colours are the same red, so hovering does not change the icon's colour.
MenuIconButton::Look optionRemoveLook() {
  const QColor red = QColor::fromRgb(palette::dangerText);
  return {.icon = QStringLiteral("cancel_outlined"), .color = red, .hoverColor = red, .side = 40, .iconSize = 22};
}

QString optionSheetTitle(const AppLocalizations& l10n, const MenuOption& option) {
  return l10n.text(menu_texts::ingredientConsumption) + l10n.text(menu_texts::titleSeparator) + option.name;
}

}  // namespace

// The base is initialised before option_, so the title reads the option's name before the move
// empties it. updateView is called here because virtual calls made in the base constructor would
// not reach this class's overrides.
OptionRecipeSheet::OptionRecipeSheet(ModalRoute* route, MenuOption option, QWidget* parent)
    : RecipeSheet(route, optionSheetTitle(l10nOf(parent ? parent : route), option), optionRemoveLook(), parent),
      option_(std::move(option)) {
  setObjectName(QStringLiteral("option-recipe-sheet"));
  updateView();
}

RecipeSheet::Lines OptionRecipeSheet::watchLines(platform::Consumer& consumer) {
  const AppLocalizations& l10n = l10nOf(this);
  // The row function holds l10n by reference, so it must not be kept beyond this call.
  return linesOf(consumer.watch(optionRecipeProvider(option_.id)), lines_, [&l10n](const OptionRecipeLine& line) {
    return RecipeSheetRow{.id = line.id,
                          .label = optionRecipeLabel(l10n, line),
                          .amount = optionRecipeAmountText(line),
                          .removeLabel = l10n.text(menu_texts::removeFromRecipe)};
  });
}

// The returned function may be called after the sheet is gone, so it carries a guarded pointer and
// its own copy of the id.
std::function<void()> OptionRecipeSheet::retryAction() {
  const QPointer<OptionRecipeSheet> self(this);
  const QString optionId = option_.id;
  return [self, optionId] {
    if (!self) return;
    if (platform::ProviderContainer* container = platform::providerContainerOf(self)) {
      container->invalidate(optionRecipeProvider(optionId));
    }
  };
}

void OptionRecipeSheet::addLine() { platform::spawn(showAddOptionRecipeLineDialog(this, option_), optionRecipeTag); }

// An id that is no longer among lines_ does nothing.
void OptionRecipeSheet::removeLine(const QString& lineId) {
  if (const OptionRecipeLine* line = lineWithId(lines_, lineId)) {
    platform::spawn(confirmRemoveOptionRecipeLine(this, option_, *line), optionRecipeTag);
  }
}

namespace {

QWidget* buildOptionRecipeSheet(ModalRoute* route, const MenuOption& option) {
  return new OptionRecipeSheet(route, option, route);
}

}  // namespace

QCoro::Task<> openOptionRecipeSheet(QWidget* context, MenuOption option) {
  if (platform::ProviderContainer* container = context ? platform::providerContainerOf(context) : nullptr) {
    // This must come before the dialog is built, or the sheet could start from the recipe still
    // held.
    container->invalidate(optionRecipeProvider(option.id));
  }
  ModalBuilder builder = [option](ModalRoute* route) { return buildOptionRecipeSheet(route, option); };
  // The dialog's result is dropped; the caller learns only that the sheet has closed.
  QCoro::Task<std::optional<bool>> closed = showAppDialog<bool>(context, std::move(builder));
  co_await std::move(closed);
}

}  // namespace corvel
