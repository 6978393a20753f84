#pragma once
// The editor of one category: its name, and the reminder that the position is set by dragging in
// the list. Save trims the name; an empty one does nothing, one over 255 characters is refused with
// a toast; otherwise the write given to the editor runs (Save disabled meanwhile). Success closes
// the editor; a failure shows a toast and the editor stays open with what was typed.

#include "app/features/menu/menu_category.h"
#include "app/features/menu/menu_editor_frame.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;

// Writes the category with the trimmed name.
using CategorySave = std::function<QCoro::Task<>(QString name)>;

class CategoryEditorDialog final : public MenuEditorFrame {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 420;
  static constexpr int maxNameLength = 255;

  // Without a category the editor adds one.
  CategoryEditorDialog(ModalRoute* route, bool wide, std::optional<MenuCategory> category, CategorySave save,
                       QWidget* parent = nullptr);

  AppTextField* nameField() const { return nameField_; }
  [[nodiscard]] QCoro::Task<> saveCategory();

 private:
  std::optional<MenuCategory> category_;
  CategorySave write_;
  AppTextField* nameField_ = nullptr;
};

// Opens the editor over the window of `context` (a dialog from 600 px wide, else a bottom sheet),
// adding a category without one, editing it with one; completes once the editor has closed.
[[nodiscard]] QCoro::Task<> openCategoryEditor(QWidget* context, std::optional<MenuCategory> category);

}  // namespace corvel
