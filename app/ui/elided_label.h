#pragma once
// Plain text wrapped over at most a given number of lines, the last one ending in "…" when the
// text does not fit.

#include <QColor>
#include <QList>
#include <QStringList>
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
  // Only a label of more than one line: one line is one line's height at every width.
  bool hasHeightForWidth() const override { return maxLines_ > 1; }
  int heightForWidth(int width) const override;

 protected:
  // The width of the text on one line, or more than it: a label of one line elides only when
  // this is wider than the label. The label measures its text once for each text and font; a
  // subclass that knows a bound that holds for its next texts as well spares the measuring.
  virtual qreal oneLineWidth() const;

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  qreal lineAdvance() const;
  int heightForLines(int lines) const;
  void dropLaidOutLines();

  // The lines laid out for the last few widths asked: a layout pass asks a label's height for
  // the same widths again and again, and each answer lays the text out anew otherwise. Dropped
  // whenever the text, the font or the line count changes.
  struct LaidOut {
    int width;
    QStringList lines;
  };
  mutable QList<LaidOut> laidOut_;
  // The width of the text's first line, -1 until measured; dropped with the lines.
  mutable qreal firstLineWidth_ = -1;

  QString text_;
  int maxLines_ = 1;
  qreal lineHeight_ = 0;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  QColor color_;
};

}  // namespace corvel
