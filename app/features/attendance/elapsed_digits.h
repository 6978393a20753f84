#pragma once
// The ticking time on shift of the shift card and the on-shift banner, in digits of one width.

#include <QColor>
#include <QWidget>

namespace corvel {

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

}  // namespace corvel
