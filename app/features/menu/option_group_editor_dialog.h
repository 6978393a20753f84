#pragma once
// The editor of one option group: its name, the least and most options a guest picks (digits
// only), whether the guest must choose, and for an existing group whether it is in use and the
// list of its options, each with its own switch and editor, and "Add option". Save trims the name
// (empty does nothing), refuses a name over 255 characters and a maximum below the minimum or
// below 1 with a toast, else runs the write given to the editor (Save disabled meanwhile). Success
// closes the editor; a failure shows a toast and the editor stays open with its values. The
// option rows follow the freshest copy of the group in the option groups' list.

#include "app/features/menu/menu_editor_frame.h"
#include "app/features/menu/option_group.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class KeyedList;
class LabeledSwitchRow;
class OptionRow;
class PlainLabel;
class SecondaryButton;

// What Save sends of the editor.
struct OptionGroupDraft {
  QString name;  // trimmed
  bool required = false;
  qint64 minSelect = 0;
  qint64 maxSelect = 1;
  bool inUse = true;
};

using OptionGroupSave = std::function<QCoro::Task<>(OptionGroupDraft draft)>;

class OptionGroupEditorDialog final : public MenuEditorFrame {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 460;
  static constexpr int maxNameLength = 255;

  // Without a group the editor adds one.
  OptionGroupEditorDialog(ModalRoute* route, bool wide, std::optional<OptionGroup> group, OptionGroupSave save,
                          QWidget* parent = nullptr);

  AppTextField* nameField() const { return nameField_; }
  AppTextField* minField() const { return minField_; }
  AppTextField* maxField() const { return maxField_; }
  LabeledSwitchRow* requiredRow() const { return required_; }
  LabeledSwitchRow* inUseRow() const { return inUse_; }
  KeyedList* optionRows() const { return rows_; }
  OptionRow* rowFor(const QString& optionId) const;
  PlainLabel* noOptionsLabel() const { return noOptions_; }
  SecondaryButton* addOptionButton() const { return addOption_; }
  // The copy of the group the rows show (none while adding).
  const std::optional<OptionGroup>& shownGroup() const { return shown_; }

  [[nodiscard]] QCoro::Task<> saveOptionGroup();

 private:
  void updateView();

  std::optional<OptionGroup> group_;  // as opened
  std::optional<OptionGroup> shown_;  // the freshest copy
  OptionGroupSave write_;
  AppTextField* nameField_ = nullptr;
  AppTextField* minField_ = nullptr;
  AppTextField* maxField_ = nullptr;
  LabeledSwitchRow* required_ = nullptr;
  LabeledSwitchRow* inUse_ = nullptr;
  KeyedList* rows_ = nullptr;
  PlainLabel* noOptions_ = nullptr;
  SecondaryButton* addOption_ = nullptr;
  platform::Consumer consumer_;  // last: destroyed first
};

// A whole number typed into Min or Max: the trimmed text's digits, or `fallback` when it does not
// read (empty, or too long for a 64-bit number).
qint64 selectCountOf(const QString& text, qint64 fallback);

// Opens the editor over the window of `context` (a dialog from 600 px wide, else a bottom sheet),
// adding a group without one, editing it with one; completes once it has closed.
[[nodiscard]] QCoro::Task<> openOptionGroupEditor(QWidget* context, std::optional<OptionGroup> group);

}  // namespace corvel
