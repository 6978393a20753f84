/*
 * Edits one category name in a modal and hands the trimmed text to a write function chosen when
 * the editor is built: one that adds, or one that renames. openCategoryEditor captures the
 * provider container and shows the sheet, whose builder creates the dialog with the matching
 * write. The Save button and submitting the field both lead to saveCategory, which validates,
 * awaits the write through runSave and closes on success. The container and the dialog are held by
 * QPointer because either may be gone by the time a coroutine uses it.
 */
#include "app/features/menu/category_editor_dialog.h"

#include "app/core/config/state_error.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <QVBoxLayout>

namespace corvel {
namespace {

MenuEditorFrame::Options categoryEditorOptions(const AppLocalizations& l10n, bool wide, bool adding) {
  MenuEditorFrame::Options options;
  options.wide = wide;
  options.title = l10n.text(adding ? menu_texts::addCategory : menu_texts::editCategory);
  options.saveLabel = l10n.text(menu_texts::save);
  options.cancelLabel = l10n.text(menu_texts::cancel);
  options.maxWidth = CategoryEditorDialog::maxWidth;
  return options;
}

}  // namespace

CategoryEditorDialog::CategoryEditorDialog(ModalRoute* route, bool wide, std::optional<MenuCategory> category,
                                           CategorySave save, QWidget* parent)
    : MenuEditorFrame(route,
                      [&] {
                        // The texts come from the parent or the route, since this widget's own
                        // base is still being constructed here.
                        MenuEditorFrame::Options options =
                            categoryEditorOptions(l10nOf(parent ? parent : route), wide, !category.has_value());
                        // This captures the dialog before its members exist, so the callback must
                        // not run until the constructor has finished: saveCategory reads both
                        // nameField_ and write_.
                        options.save = [this] { platform::spawn(saveCategory(), QStringLiteral("[menu] ")); };
                        return options;
                      }(),
                      parent),
      category_(std::move(category)),
      write_(std::move(save)) {
  setObjectName(QStringLiteral("category-editor"));
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  // Made inside the dialog: the field finds the text scope from its construction on.
  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 8);
  nameField_ = new AppTextField(content);
  nameField_->setObjectName(QStringLiteral("category-name-field"));
  nameField_->setLabel(l10n.text(menu_texts::categoryName));
  nameField_->setLiveCharLimit(maxNameLength);
  nameField_->setAutofocus(true);
  if (category_) nameField_->setText(category_->name);
  column->addWidget(nameField_);
  auto* hint = new PlainLabel(l10n.text(menu_texts::dragToReorder), appFont(12, 500), palette::mutedText, content);
  hint->setObjectName(QStringLiteral("category-editor-hint"));
  column->addWidget(hint);
  setContent(content);
  connect(nameField_, &AppTextField::submitted, this,
          [this] { platform::spawn(saveCategory(), QStringLiteral("[menu] ")); });
}

// Can be started twice, by the button and by the field, so a call during a running save returns at
// once. The name is trimmed before both checks: one made only of spaces counts as empty, and
// surrounding spaces don't count towards the limit.
QCoro::Task<> CategoryEditorDialog::saveCategory() {
  if (isSaving()) co_return;
  const QPointer<CategoryEditorDialog> self(this);
  const QString name = nameField_->text().trimmed();
  if (name.isEmpty()) co_return;
  if (const std::optional<QString> tooLong = tooLongError(l10nOf(this), name, maxNameLength)) {
    showToast(this, *tooLong, false);
    co_return;
  }
  // A copy in the coroutine's frame keeps the write and what it captured alive across the await,
  // even if the dialog is destroyed meanwhile.
  const CategorySave write = write_;
  const bool saved = co_await runSave(write(name));
  // After the await the dialog may no longer exist, so self is tested before any member is
  // touched. A save that did not succeed leaves the editor open.
  if (saved && self) closeSaved();
}

namespace {

// Parameters are taken by value because the coroutine outlives the call that starts it. The throw
// is raised to whoever awaits the task, so a vanished container counts as a failed save instead of
// a silent success.
QCoro::Task<> addCategoryNamed(QPointer<platform::ProviderContainer> container, QString name) {
  if (!container) throw StateError(QStringLiteral("the menu was closed while a category was being added"));
  QCoro::Task<> adding = container->notifier(menuCategoriesProvider).addMenuCategoryLast(std::move(name));
  co_await std::move(adding);
}

// Renaming keeps the category where it is.
QCoro::Task<> renameCategory(QPointer<platform::ProviderContainer> container, MenuCategory category, QString name) {
  if (!container) throw StateError(QStringLiteral("the menu was closed while a category was being renamed"));
  // The sort order sent is the one in the copy held since the editor was opened.
  QCoro::Task<> editing =
      container->notifier(menuCategoriesProvider).editMenuCategory(category.id, std::move(name), category.sortOrder);
  co_await std::move(editing);
}

// The presence of a category decides both the write and the dialog's title. Each write owns copies
// of what it needs, as it runs long after this function has returned. The route doubles as the
// dialog's parent.
QWidget* buildCategoryEditor(ModalRoute* route, bool wide, const std::optional<MenuCategory>& category,
                             const QPointer<platform::ProviderContainer>& container) {
  CategorySave save;
  if (category) {
    const MenuCategory edited = *category;
    save = [container, edited](QString name) { return renameCategory(container, edited, std::move(name)); };
  } else {
    save = [container](QString name) { return addCategoryNamed(container, std::move(name)); };
  }
  return new CategoryEditorDialog(route, wide, category, std::move(save), route);
}

}  // namespace

QCoro::Task<> openCategoryEditor(QWidget* context, std::optional<MenuCategory> category) {
  // Decided once, at opening: the builder captures the value, so the frame's layout option doesn't
  // follow a later resize.
  const bool wide = isWide(context);
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(context);
  ModalBuilder builder = [wide, category, container](ModalRoute* route) {
    return buildCategoryEditor(route, wide, category, container);
  };
  QCoro::Task<std::optional<bool>> closed = showAdaptiveSheet<bool>(context, std::move(builder));
  // Waits for the sheet to close and drops its result, so the caller isn't told whether anything
  // was saved.
  co_await std::move(closed);
}

}  // namespace corvel
