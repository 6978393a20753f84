#pragma once
// The pieces of the shift card and the on-shift banner: the ticking time on shift in digits of
// one width, the thin bar of how far the shift has gone, and the card's white pill of the one
// clock action.

#include "app/features/shifts/shift_assignment.h"

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

// The small round mark of being on shift, in the colour given.
class StatusDot final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int diameter = 10;

  explicit StatusDot(QWidget* parent);
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

// One line of digits and separators in which every digit takes the cell of the widest one, so a
// ticking clock keeps its width; scaled down to fit the width it gets (never up).
class ElapsedDigits final : public QWidget {
  Q_OBJECT
 public:
  explicit ElapsedDigits(QWidget* parent);

  void setText(const QString& text);
  QString text() const { return text_; }
  void setColor(const QColor& color);
  void setAlignment(Qt::Alignment alignment);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  qreal naturalWidth() const;

  QString text_;
  QColor color_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
};

// Drawn for a tinted ground: a pale track and a white fill.
class ShiftProgressBar final : public QWidget {
  Q_OBJECT
 public:
  explicit ShiftProgressBar(QWidget* parent);

  // The shift clocked in at `clockInAt` with today's assignment, if any, as it stands at `now`.
  void setShift(const std::optional<ShiftAssignment>& assignment, const QDateTime& clockInAt, const QDateTime& now);
  double fraction() const { return fraction_; }

  QSize sizeHint() const override { return {160, 6}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
};

class ShiftActionButton final : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ShiftActionButton(QWidget* parent);

  // No action: drawn faded and taps are ignored.
  void setAction(const QString& label, std::function<void()> onPressed);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::function<void()> onPressed_;
};

}  // namespace corvel
