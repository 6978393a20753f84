#pragma once
// Plain text wrapped over at most a given number of lines, the last one ending in "…" when the
// text does not fit.

#include <QColor>
#include <QWidget>

namespace corvel {

class ElidedLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  // At least 1.
  void setMaxLines(int lines);
  int maxLines() const { return maxLines_; }
  // A multiple of the font's pixel size; 0 keeps the font's own line spacing.
  void setLineHeight(qreal factor);
  void setAlignment(Qt::Alignment alignment);
  // An invalid colour draws in the palette's window text colour.
  void setColor(const QColor& color);

  // The lines as laid out for `width`, the last one elided when needed.
  QStringList linesForWidth(int width) const;
  bool isElidedAt(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  qreal lineAdvance() const;
  int heightForLines(int lines) const;

  QString text_;
  int maxLines_ = 1;
  qreal lineHeight_ = 0;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  QColor color_;
};

}  // namespace corvel
