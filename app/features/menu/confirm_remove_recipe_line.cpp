/*
 * Two coroutines, one for a dish's line and one for an option's, take the same path: ask in a
 * modal dialog, stop unless the answer is yes and the asking widget still exists, read the recipe
 * controller from that widget's container, then await the removal and show a failure as a toast.
 * They differ in the question shown and in the controller method called. The asking widget can be
 * destroyed during either wait, so it is held in a QPointer and checked again after each one.
 */
#include "app/features/menu/confirm_remove_recipe_line.h"

#include "app/features/menu/menu_page.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/recipe_amount_text.h"
#include "app/features/menu/recipe_controller.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QHBoxLayout>
#include <QPointer>
#include <optional>

namespace corvel {

// What the confirmation shows. Outside the anonymous namespace: the coroutines below keep one in
// their frames.
struct RecipeRemovalQuestion {
  // The defaults describe the option's question, which is passed without changes; the dish's
  // question sets all three fields.
  int maxWidth = 400;
  bool warningIcon = false;
  std::optional<QString> detail;  // above the text
};

namespace {

constexpr int dishConfirmWidth = 440;

QWidget* buildRecipeRemovalQuestion(ModalRoute* route, const RecipeRemovalQuestion& question) {
  const AppLocalizations& l10n = l10nOf(route);
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("remove-recipe-line-dialog"));
  dialog->setConstraints(question.maxWidth);
  const QString title = l10n.text(menu_texts::removeFromRecipe);
  if (question.warningIcon) {
    auto* heading = new QWidget(dialog);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(QStringLiteral("warning_amber"), 22, QColor::fromRgb(palette::dangerText), heading), 0,
                   Qt::AlignVCenter);
    auto* text = new PlainLabel(title, appFont(19, 700), palette::text, heading);
    text->setObjectName(QStringLiteral("remove-recipe-line-title"));
    row->addWidget(text, 1);
    dialog->setTitleWidget(heading);
  } else {
    dialog->setTitle(title);
  }
  auto* content = new QWidget(dialog);
  QVBoxLayout* column = makeColumn(content, 10);
  if (question.detail) {
    auto* detail = new PlainLabel(*question.detail, appFont(14, 700), palette::text, content);
    detail->setObjectName(QStringLiteral("remove-recipe-line-detail"));
    // The detail contains an item name, which is data: as plain text, a character such as "<" is
    // displayed and not read as markup.
    detail->setTextFormat(Qt::PlainText);
    column->addWidget(detail);
  }
  auto* body = new PlainLabel(l10n.text(menu_texts::removeFromRecipeBody), appFont(14, 500), palette::text, content);
  body->setObjectName(QStringLiteral("remove-recipe-line-text"));
  column->addWidget(body);
  dialog->setContent(content);

  // The button callbacks hold the route weakly, so a press after the route is destroyed finds a
  // null pointer and does nothing.
  const QPointer<ModalRoute> shownIn(route);
  auto* cancel = new SecondaryButton(l10n.text(menu_texts::cancel));
  cancel->setObjectName(QStringLiteral("remove-recipe-line-cancel"));
  cancel->setOnPressed([shownIn] {
    if (shownIn) shownIn->pop(false);
  });
  auto* remove = new PrimaryButton(title);
  remove->setObjectName(QStringLiteral("remove-recipe-line-confirm"));
  remove->setBackground(QColor::fromRgb(palette::dangerText));
  remove->setOnPressed([shownIn] {
    if (shownIn) shownIn->pop(true);
  });
  dialog->setActions({cancel, remove});
  return dialog;
}

// Asks; true only for the red button.
QCoro::Task<bool> askToRemove(QWidget* context, RecipeRemovalQuestion question) {
  // The builder keeps its own copy of the question, so it does not depend on how long this
  // coroutine's frame lives.
  ModalBuilder builder = [question](ModalRoute* route) { return buildRecipeRemovalQuestion(route, question); };
  QCoro::Task<std::optional<bool>> answer = showAppDialog<bool>(context, std::move(builder));
  const std::optional<bool> yes = co_await std::move(answer);
  // The dialog can close without either button giving an answer; the empty optional then counts as
  // a no.
  co_return yes.value_or(false);
}

// Runs the removal; a failure is shown on the asking view while it is there.
QCoro::Task<> removeShowingFailure(QPointer<QWidget> asking, QCoro::Task<> removal) {
  // The outcome is taken as a value, so a failed removal does not throw out of this coroutine: it
  // is either shown below or dropped.
  const auto attempted = co_await platform::attempt(std::move(removal));
  const std::exception_ptr failure = attempted.failure();
  // The page check stands before the toast because the asking widget may have gone during the
  // removal, and both the toast and the message's language need it.
  if (failure && menuPageShown(asking)) showToast(asking, errorMessage(failure, l10nOf(asking)), false);
}

// Returns null when the view, its container or the controller is missing; both callers then end
// without removing anything.
std::shared_ptr<RecipeController> recipeControllerOf(QWidget* view) {
  platform::ProviderContainer* container = view ? platform::providerContainerOf(view) : nullptr;
  return container ? container->read(recipeControllerProvider) : nullptr;
}

}  // namespace

// The id and the line are taken by value so that the coroutine's frame still holds them after the
// dialog has been answered, when the caller's arguments may be gone.
QCoro::Task<> confirmRemoveDishRecipeLine(QWidget* context, QString dishId, DishRecipeLine line) {
  const QPointer<QWidget> asking(context);
  const RecipeRemovalQuestion question{.maxWidth = dishConfirmWidth,
                                 .warningIcon = true,
                                 .detail = line.inventoryItemName + QStringLiteral(" · ") + dishRecipeAmountText(line)};
  const bool yes = co_await askToRemove(context, question);
  // A yes given after the asking widget was destroyed removes nothing, since the controller is
  // found through that widget.
  if (!yes || !asking) co_return;
  // The shared pointer stays in this frame and keeps the controller alive until the removal has
  // ended.
  const std::shared_ptr<RecipeController> controller = recipeControllerOf(asking);
  if (!controller) co_return;
  co_await removeShowingFailure(asking, controller->removeDishLine(dishId, line.id));
}

QCoro::Task<> confirmRemoveOptionRecipeLine(QWidget* context, MenuOption option, OptionRecipeLine line) {
  const QPointer<QWidget> asking(context);
  const bool yes = co_await askToRemove(context, RecipeRemovalQuestion{});
  if (!yes || !asking) co_return;
  const std::shared_ptr<RecipeController> controller = recipeControllerOf(asking);
  if (!controller) co_return;
  co_await removeShowingFailure(asking, controller->removeOptionLine(option.id, line.id));
}

}  // namespace corvel
