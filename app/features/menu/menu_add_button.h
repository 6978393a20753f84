#pragma once
// The add button of a menu list: a filled button at the left holding a plus and the label on one
// line, disabled without an action; an optional note below it in small grey text.

#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

class PlainLabel;
class PrimaryButton;

class MenuAddButton final : public QWidget {
  Q_OBJECT
 public:
  MenuAddButton(const QString& label, std::function<void()> onPressed,
                std::optional<QString> note = std::nullopt, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  // None disables the button.
  void setOnPressed(std::function<void()> onPressed);
  void setNote(const std::optional<QString>& note);
  PrimaryButton* button() const { return button_; }
  PlainLabel* note() const { return note_; }

 private:
  PrimaryButton* button_;
  PlainLabel* note_;
};

}  // namespace corvel
