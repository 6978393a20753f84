#pragma once
// The editor of one option of a group: its name and its extra price (digits grouped with "." as
// they are typed), and for an existing option the way to its ingredient consumption. Save trims
// the name (empty does nothing), refuses a name over 255 characters or a price beyond
// ±1.000.000.000 with a toast, else runs the write given to the editor (Save disabled meanwhile).
// A new option that shows up alone after its save opens its consumption sheet at once; the editor
// closes once that sheet has. A failure shows a toast and the editor stays open with what was
// typed.

#include "app/features/menu/menu_editor_frame.h"
#include "app/features/menu/option_group.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class SecondaryButton;

// Writes the option with the trimmed name and the price; gives the options that the group's list
// shows after the write and did not before (empty for an edit).
using OptionSave = std::function<QCoro::Task<QList<MenuOption>>(QString name, qint64 priceDelta)>;

class OptionEditorDialog final : public MenuEditorFrame {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 400;
  static constexpr int maxNameLength = 255;

  // Without an option the editor adds one to the group.
  OptionEditorDialog(ModalRoute* route, bool wide, QString groupId, std::optional<MenuOption> option, OptionSave save,
                     QWidget* parent = nullptr);

  const QString& groupId() const { return groupId_; }
  AppTextField* nameField() const { return nameField_; }
  AppTextField* priceField() const { return priceField_; }
  SecondaryButton* consumptionButton() const { return consumption_; }
  [[nodiscard]] QCoro::Task<> saveOption();

 private:
  QString groupId_;
  std::optional<MenuOption> option_;
  OptionSave write_;
  AppTextField* nameField_ = nullptr;
  AppTextField* priceField_ = nullptr;
  SecondaryButton* consumption_ = nullptr;
};

// The option's price made whole (cut toward zero, within ±(2^63 − 1)).
qint64 wholePriceOf(const MenuOption& option);

// Opens the editor over the window of `context` (a dialog from 600 px wide, else a bottom sheet);
// completes once it has closed.
[[nodiscard]] QCoro::Task<> openOptionEditor(QWidget* context, QString groupId, std::optional<MenuOption> option);

}  // namespace corvel
