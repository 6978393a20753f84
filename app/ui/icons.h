#pragma once
// Icons by name from the bundled Material Icons font ("refresh", "visibility", "soup_kitchen", …).
// An icon's size is its font size in logical pixels, as in the design.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QStringView>
#include <QWidget>
#include <optional>

class QPainter;

namespace corvel {

inline constexpr char iconFontFamily[] = "Material Icons";

// The code point of a named icon; none for a name the font does not have.
std::optional<char32_t> iconCodePoint(QStringView name);

// The name of the glyph to draw for an icon name: the bundled font carries one style of each icon,
// so an "_outlined" or "_rounded" name it does not have falls back to its base name.
QString glyphName(const QString& icon);

// The icon font at `pixelSize`.
QFont iconFont(qreal pixelSize);

// Draws the named icon centred in `box`. Draws nothing for an unknown name.
void paintIcon(QPainter& painter, const QRectF& box, QStringView name, const QColor& color, qreal pixelSize);
// The icon centred on a rounded box of `fill` (the badge behind the icons of tiles).
void paintIconOnBadge(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill, QStringView name,
                      const QColor& color, qreal pixelSize);

// The named icon as a square pixmap of `pixelSize` logical pixels at `devicePixelRatio`.
QPixmap iconPixmap(QStringView name, qreal pixelSize, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon iconOf(QStringView name, qreal pixelSize, const QColor& color);

// A widget that shows one icon, `pixelSize` square.
class IconView : public QWidget {
  Q_OBJECT
 public:
  explicit IconView(QString name = {}, qreal pixelSize = 24, QColor color = QColor(), QWidget* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& name);
  qreal pixelSize() const { return pixelSize_; }
  void setPixelSize(qreal pixelSize);
  // An invalid colour draws in the palette's window text colour.
  QColor color() const { return color_; }
  void setColor(const QColor& color);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  qreal pixelSize_;
  QColor color_;
};

}  // namespace corvel
