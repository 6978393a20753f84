#pragma once
// The password field: the text is masked with "•" until the eye toggle reveals it. Framed (label
// above, never in the error colours) or with the label inside the box. The toggle does nothing
// while the field is disabled. Construct it with a parent inside the app's localization scope (the
// toggle's tooltip is a text).

#include <QColor>
#include <QWidget>
#include <optional>

class QLineEdit;

namespace corvel {

class FieldBoxBase;
class FieldFrame;
class PasswordVisibilityToggle;

struct AppPasswordFieldOptions {
  bool inlineLabel = false;
};

class AppPasswordField : public QWidget {
  Q_OBJECT
 public:
  explicit AppPasswordField(QWidget* parent, AppPasswordFieldOptions options = {});
  ~AppPasswordField() override;

  QString text() const;
  void setText(const QString& text);
  void setLabel(const QString& label);
  void setHint(const QString& hint);
  void setHelperText(const std::optional<QString>& helper);
  void setCornerRadius(qreal radius);
  void setFillColor(std::optional<QColor> fill);

  bool isRevealed() const { return revealed_; }
  void setRevealed(bool revealed);

  QLineEdit* lineEdit() const { return lineEdit_; }
  PasswordVisibilityToggle* toggle() const { return toggle_; }
  FieldBoxBase* box() const { return box_; }
  FieldFrame* frame() const { return frame_; }

 Q_SIGNALS:
  void changed(const QString& text);
  void submitted(const QString& text);
  void revealedChanged(bool revealed);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyRevealed();
  void updateToggle();

  AppPasswordFieldOptions options_;
  bool revealed_ = false;
  QLineEdit* lineEdit_;
  PasswordVisibilityToggle* toggle_;
  FieldBoxBase* box_;
  FieldFrame* frame_;
};

}  // namespace corvel
