#pragma once
// The boxes that hold a field's text input: FieldBox, the framed box of the usual fields, and
// AppTextBox, the inline-label box. Both draw fieldDecoration for their state and paint the focus
// or error halo just outside their edge, so the box itself has exactly the size of its frame.

#include "app/ui/field_decoration.h"

#include <QColor>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class ElidedLabel;
class FieldHaloEffect;
class IconView;

class FieldBoxBase : public QWidget {
  Q_OBJECT
 public:
  // The input whose focus the box follows; the box takes ownership.
  QWidget* input() const { return input_; }

  void setHasError(bool hasError);
  bool hasError() const { return hasError_; }
  void setCornerRadius(qreal radius);
  // Used while enabled; none keeps white.
  void setFillColor(std::optional<QColor> fill);

  InteractionStates states() const;
  FieldDecoration currentDecoration() const;

 Q_SIGNALS:
  void focusChanged(bool focused);

 protected:
  FieldBoxBase(QWidget* input, bool followsHover, QWidget* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  void restyle();

  QWidget* input_;

 private:
  bool followsHover_;
  bool hovering_ = false;
  bool focused_ = false;
  bool hasError_ = false;
  qreal radius_ = defaultFieldRadius;
  std::optional<QColor> fill_;
  FieldHaloEffect* halo_;
};

// The framed box: an optional prefix icon (17 px, muted ink, 10 px before and 2 px after), the
// input with fieldContentPadding, and an optional suffix view that is always shown. Hovering
// colours its border.
class FieldBox : public FieldBoxBase {
  Q_OBJECT
 public:
  explicit FieldBox(QWidget* input, QWidget* parent = nullptr);

  // An icon name; empty for none.
  void setPrefixIcon(const QString& name);
  // The box takes ownership; nullptr removes it.
  void setSuffix(QWidget* suffix);

 private:
  void relayout();

  QHBoxLayout* row_;
  IconView* prefix_;
  QWidget* suffix_ = nullptr;
};

// The inline-label box: the label (11.5 px, 500, muted ink, one line) inside the frame above the
// input, an optional trailing view, padding 14 / 6 / 6 with a trailing view (else 14) / 6, at least
// 56 high. Only focus changes its colours.
class AppTextBox : public FieldBoxBase {
  Q_OBJECT
 public:
  static constexpr int minimumBoxHeight = 56;

  explicit AppTextBox(QWidget* input, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  // The box takes ownership; nullptr removes it.
  void setTrailing(QWidget* trailing);
  ElidedLabel* labelView() const { return label_; }

 private:
  QHBoxLayout* row_;
  QVBoxLayout* column_;
  ElidedLabel* label_;
  QWidget* trailing_ = nullptr;
};

// Gives a text input the field text style (15 px, ink; muted ink while disabled), a transparent
// background and the muted placeholder colour.
void applyFieldTextStyle(QWidget* input, int weight = 500);

}  // namespace corvel
