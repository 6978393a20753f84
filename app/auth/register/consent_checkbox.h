#pragma once
// One consent tick box with its text: the whole line (box, 10 px, text) is one tap target at least
// 44 high. A tap asks for the opposite of the shown value; the owner sets the new value. The box is
// 24 × 24 with corner radius 6 and moves to every new look over 120 ms: ticked, it is filled in the
// accent (grey while disabled) with a white tick; unticked, it is white. Its border is 2 px in the
// error colour while an unticked box shows its error, else 1.5 px in the accent when ticked or
// light grey when not. Assistive technologies see a check box with the text as its name.

#include "app/ui/pressable_ink_tile.h"

#include <QColor>
#include <QString>
#include <chrono>
#include <functional>

namespace corvel {

class MotionController;
class PlainLabel;

class ConsentCheckbox final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int boxSize = 24;
  static constexpr qreal boxRadius = 6;
  static constexpr int labelGap = 10;
  static constexpr int minHeight = 44;
  static constexpr std::chrono::milliseconds changeDuration{120};
  static constexpr qreal errorBorder = 2;
  static constexpr qreal restBorder = 1.5;

  // What the box is drawn with.
  struct Look {
    QColor fill;
    QColor border;
    qreal borderWidth = restBorder;
    qreal tick = 0;  // 0: no tick, 1: the whole tick
  };

  // `onChanged` gets the value a tap asks for (the opposite of the shown one).
  ConsentCheckbox(bool value, const QString& label, std::function<void(bool)> onChanged, const QString& key,
                  QWidget* parent = nullptr);

  bool value() const { return value_; }
  void setValue(bool value);
  void setLabel(const QString& label);
  QString label() const;
  // An unticked box is drawn in the error colour while set.
  void setError(bool error);
  bool showsError() const { return error_ && !value_; }

  // The look the box is moving to (or shows), and the one it shows right now.
  Look targetLook() const;
  Look currentLook() const;
  MotionController* motion() const { return motion_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  class Box;
  void refreshLook();

  bool value_;
  bool error_ = false;
  std::function<void(bool)> onChanged_;
  Look from_;
  MotionController* motion_;
  Box* box_;
  PlainLabel* label_;
};

}  // namespace corvel
