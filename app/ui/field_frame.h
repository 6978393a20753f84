#pragma once
// The column around every form field: the label (12 px, 600, muted ink), the field, and under it
// the error (12.5 px, error ink) or else the helper text (12.5 px, muted ink), 6 px apart. The whole
// frame shakes once each time its shake key changes to another value that is set.

#include <QVariant>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvel {

// The height of a field's single line: 15 px text at line height 1.4.
inline constexpr int fieldLineHeight = 21;

class ShakeX;

class FieldFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gap = 6;

  explicit FieldFrame(QWidget* parent = nullptr);

  // The field; the frame takes ownership.
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  void setLabel(const QString& label);
  void setErrorText(const std::optional<QString>& error);
  void setHelperText(const std::optional<QString>& helper);
  // A null QVariant is "none".
  void setShakeKey(const QVariant& key);

  QLabel* labelView() const { return label_; }
  QLabel* messageView() const { return message_; }
  ShakeX* shake() const { return shake_; }

 private:
  void updateMessage();

  ShakeX* shake_;
  QVBoxLayout* column_;
  QLabel* label_;
  QLabel* message_;
  QWidget* child_ = nullptr;
  std::optional<QString> error_;
  std::optional<QString> helper_;
};

}  // namespace corvel
