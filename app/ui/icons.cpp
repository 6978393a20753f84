/*
 * Draws icons as glyphs of an icon font, found by name. A name is looked up in a bundled text list
 * to get its code point, and the answer is kept for later calls. Badges, pixmaps and IconView all
 * draw through paintIcon, so they share its centring and its handling of unknown names. Icon sizes
 * are in logical pixels throughout; iconPixmap alone converts them to device pixels.
 */
#include "app/ui/icons.h"

#include "app/ui/app_fonts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace corvel {
namespace {

// The bundled list: lines of "name hex".
const QByteArray& codePointList() {
  // The file is read on the first call. If it cannot be opened, the empty list is kept for the
  // rest of the run and lookups find nothing.
  static const QByteArray list = [] {
    QFile file(QStringLiteral(":/assets/icons/codepoints"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  return list;
}

// The name's line in the list, read where it lies: a screen asks for a few dozen of the list's
// two thousand names, and reading them all into a table cost more than the first frame's icon.
std::optional<char32_t> findCodePoint(QStringView name) {
  const QByteArray& list = codePointList();
  const QByteArray key = name.toLatin1();
  if (key.isEmpty()) return std::nullopt;
  // A hit may lie inside a longer name, so it counts only at the start of a line and with a space
  // after it. With the lines "add_box 1f" and "add 2a", searching "add" first meets "add_box",
  // rejects it because of the underscore, then takes the second line and returns 0x2a, which is
  // 42.
  for (qsizetype at = list.indexOf(key); at >= 0; at = list.indexOf(key, at + 1)) {
    const qsizetype end = at + key.size();
    if ((at > 0 && list.at(at - 1) != '\n') || end >= list.size() || list.at(end) != ' ') continue;
    const qsizetype lineEnd = list.indexOf('\n', end);
    bool ok = false;
    // Without a closing newline, the length -1 takes the rest of the list. A value that is zero or
    // not hexadecimal is passed over and the search goes on.
    const uint code = list.mid(end + 1, lineEnd < 0 ? -1 : lineEnd - end - 1).trimmed().toUInt(&ok, 16);
    if (ok && code > 0) return code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<char32_t> iconCodePoint(QStringView name) {
  // Icons are painted on the GUI thread only; each name is looked up once.
  static QHash<QString, std::optional<char32_t>> found;
  const QString key = name.toString();
  const auto it = found.constFind(key);
  if (it != found.constEnd()) return *it;
  // Misses are stored too, as an empty optional, so an unknown name is searched for just once.
  return *found.insert(key, findCodePoint(name));
}

QString glyphName(const QString& icon) {
  // An exact match is kept; otherwise one style suffix is cut, as in "wifi_rounded" to "wifi",
  // without checking that the shorter name exists. paintIcon does not do this itself, so a caller
  // with a styled name converts it first.
  if (iconCodePoint(icon)) return icon;
  for (const QLatin1String style : {QLatin1String("_outlined"), QLatin1String("_rounded")}) {
    if (icon.endsWith(style)) return icon.chopped(style.size());
  }
  return icon;
}

QFont iconFont(qreal pixelSize) {
  loadAppFonts();
  QFont font(QString::fromLatin1(iconFontFamily));
  // Keeps Qt from borrowing a missing glyph from some other font.
  font.setStyleStrategy(QFont::NoFontMerging);
  // Qt needs a whole pixel size above zero: 12.5 becomes 13 and 0.3 becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  return font;
}

void paintIcon(QPainter& painter, const QRectF& box, QStringView name, const QColor& color, qreal pixelSize) {
  const auto code = iconCodePoint(name);
  if (!code) return;
  // Converting from UCS-4 also handles code points above 0xFFFF, which need two UTF-16 units.
  const QString glyph = QString::fromUcs4(&*code, 1);
  const QFont font = iconFont(pixelSize);
  // The baseline lies half of ascent minus descent below the centre. With ascent 24 and descent 0
  // in a 24 px box, that is 12 + 12 = 24, the bottom edge.
  const QFontMetricsF metrics(font);
  const qreal advance = metrics.horizontalAdvance(glyph);
  // The glyphs fill the em square above the baseline: centre that square in the box.
  const QPointF baseline(box.center().x() - advance / 2, box.center().y() + (metrics.ascent() - metrics.descent()) / 2);
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.drawText(baseline, glyph);
  painter.restore();
}

void paintIconOnBadge(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill, QStringView name,
                      const QColor& color, qreal pixelSize) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(box, radius, radius);
  painter.restore();
  paintIcon(painter, box, name, color, pixelSize);
}

QPixmap iconPixmap(QStringView name, qreal pixelSize, const QColor& color, qreal devicePixelRatio) {
  // Rounding up keeps the last partial pixel: 15 at ratio 1.5 is 22.5, so the side is 23.
  const int side = static_cast<int>(std::ceil(pixelSize * devicePixelRatio));
  QPixmap pixmap(side, side);
  // The ratio must be set before the painter opens, so that drawing can use logical coordinates.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paintIcon(painter, QRectF(0, 0, pixelSize, pixelSize), name, color, pixelSize);
  return pixmap;
}

QIcon iconOf(QStringView name, qreal pixelSize, const QColor& color) {
  QIcon icon;
  icon.addPixmap(iconPixmap(name, pixelSize, color, 1.0));
  // The second pixmap has twice the pixels, which lets QIcon pick a sharp one for high-density
  // screens.
  icon.addPixmap(iconPixmap(name, pixelSize, color, 2.0));
  return icon;
}

IconView::IconView(QString name, qreal pixelSize, QColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), pixelSize_(pixelSize), color_(color) {
  // Clicks go through to the widget underneath, so an icon does not block the button or tile that
  // holds it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconView::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  update();
}

void IconView::setPixelSize(qreal pixelSize) {
  if (pixelSize_ == pixelSize) return;
  pixelSize_ = pixelSize;
  // Unlike name and colour, the size feeds sizeHint, so the parent layout has to be told.
  updateGeometry();
  update();
}

void IconView::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  update();
}

QSize IconView::sizeHint() const {
  const int side = static_cast<int>(std::ceil(pixelSize_));
  return {side, side};
}

void IconView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The fallback colour is read at paint time and therefore follows palette changes.
  paintIcon(painter, rect(), name_, color_.isValid() ? color_ : palette().color(QPalette::WindowText), pixelSize_);
}

}  // namespace corvel
