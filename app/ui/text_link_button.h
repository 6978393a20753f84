#pragma once
// A text button drawn as a link: the text alone (14 px, weight 600) with 6 px above and below and
// 4 px beside it, in the accent colour; strong accent while hovered or pressed, disabled text
// when disabled; a 2 px accent ring while it has keyboard focus. The text is plain text. It is a
// QPushButton, so it clicks, takes Space and speaks to assistive technologies as one.

#include <QColor>
#include <QPushButton>
#include <optional>

namespace corvel {

struct TextLinkColors {
  QColor rest, hovered, disabled;
};

class TextLinkButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int verticalPadding = 6;
  static constexpr int horizontalPadding = 4;

  explicit TextLinkButton(const QString& text = {}, QWidget* parent = nullptr);

  // Colours of the caller's instead of the accent (a destructive link in red).
  void setColors(const TextLinkColors& colors);
  // The colour the text is drawn in now.
  QColor currentColor() const;
  bool showsFocusRing() const { return focusRing_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::optional<TextLinkColors> colors_;
  bool hovered_ = false;
  bool focusRing_ = false;
};

TextLinkColors textLinkColors();

}  // namespace corvel
