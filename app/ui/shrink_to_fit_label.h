#pragma once
// One line of text that keeps its font size while it fits and shrinks to fit its width otherwise
// (never grows), as a big number in a narrow tile needs.

#include <QColor>
#include <QWidget>

namespace corvel {

class ShrinkToFitLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ShrinkToFitLabel(const QString& text = {}, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  void setAlignment(Qt::Alignment alignment);
  // An invalid colour draws in the palette's window text colour.
  void setColor(const QColor& color);

  // The scale the text is drawn at for a width: 1 when it fits, else width / natural width.
  qreal scaleForWidth(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString text_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  QColor color_;
};

}  // namespace corvel
