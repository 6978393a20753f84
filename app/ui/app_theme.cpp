/*
 * Turns the app's palette constants into what Qt needs for a uniform look: a QPalette, a proxy
 * style over Fusion and a default font. The one AppTheme behind appTheme() works out the palette
 * and the accent swatch in its constructor. install() then hands style, palette and font to
 * QApplication; the style carries its own copy of the palette, so both give the same defaults.
 */
#include "app/ui/app_theme.h"

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <cmath>

namespace corvel {
namespace {

// Moves each channel by the given share of its distance to the target and rounds to the nearest
// integer: 200 toward 0 by 0.15 gives 170. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor& from, const QColor& to, double amount) {
  auto channel = [amount](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * amount)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

QPalette makePalette() {
  QPalette p;
  const QColor surface = QColor::fromRgb(palette::surface);
  const QColor onAccent = QColor::fromRgb(palette::onAccent);
  const QColor text = QColor::fromRgb(palette::text);
  const QColor muted = QColor::fromRgb(palette::mutedText);
  const QColor accent = QColor::fromRgb(palette::accent);
  // Every group is filled, so none of these roles is left to a default. Inactive equals active,
  // which keeps a selection in the accent colour when its window loses focus; disabled changes
  // only the three text roles and Base.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, surface);
    p.setColor(group, QPalette::WindowText, disabled ? muted : text);
    p.setColor(group, QPalette::Base, disabled ? QColor::fromRgb(palette::surfaceMuted) : surface);
    p.setColor(group, QPalette::AlternateBase, QColor::fromRgb(palette::surfaceMuted));
    p.setColor(group, QPalette::Text, disabled ? muted : text);
    p.setColor(group, QPalette::Button, surface);
    p.setColor(group, QPalette::ButtonText, disabled ? muted : text);
    p.setColor(group, QPalette::BrightText, onAccent);
    p.setColor(group, QPalette::Highlight, accent);
    p.setColor(group, QPalette::HighlightedText, onAccent);
    p.setColor(group, QPalette::PlaceholderText, muted);
    p.setColor(group, QPalette::ToolTipBase, surface);
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::Link, accent);
    p.setColor(group, QPalette::LinkVisited, QColor::fromRgb(palette::accentText));
    p.setColor(group, QPalette::Light, surface);
    p.setColor(group, QPalette::Midlight, QColor::fromRgb(palette::surfaceMuted));
    p.setColor(group, QPalette::Mid, QColor::fromRgb(palette::outline));
    p.setColor(group, QPalette::Dark, muted);
    p.setColor(group, QPalette::Shadow, text);
  }
  return p;
}

// Fusion with the kit's own small rules: a 2 px text cursor and "•" as the password mask.
class AppStyle final : public QProxyStyle {
 public:
  explicit AppStyle(const QPalette& palette)
      : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), palette_(palette) {}

  QPalette standardPalette() const override { return palette_; }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    // Zero masks a typed character at once instead of showing it briefly.
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  QPalette palette_;
};

}  // namespace

// Aggregate initialisation goes by position, so the values must follow the member order, darkest
// to lightest.
AccentSwatch AccentSwatch::fromBase(const QColor& base) {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  return {mix(base, black, 0.38), mix(base, black, 0.30), mix(base, black, 0.15), base,
          mix(base, white, 0.15), mix(base, white, 0.30), mix(base, white, 0.38)};
}

QStringList AccentSwatch::keys() {
  return {QStringLiteral("darkest"), QStringLiteral("darker"),  QStringLiteral("dark"),    QStringLiteral("normal"),
          QStringLiteral("light"),   QStringLiteral("lighter"), QStringLiteral("lightest")};
}

std::optional<QColor> AccentSwatch::operator[](const QString& key) const {
  // The order must match keys(), whose index picks the pointer here: "dark" is at 2 in both. The
  // match is exact and case-sensitive; an unknown key gives index -1.
  const QColor* colors[] = {&darkest, &darker, &dark, &normal, &light, &lighter, &lightest};
  const qsizetype index = keys().indexOf(key);
  if (index < 0) return std::nullopt;
  return *colors[index];
}

AppTheme::AppTheme() : accent_(AccentSwatch::fromBase(QColor::fromRgb(palette::accent))), palette_(makePalette()) {}

QString AppTheme::fontFamily() const { return QString::fromLatin1(appFontFamily); }

QFont AppTheme::font() const { return appFont(14, 500); }

// Makes a new style per call because QApplication::setStyle takes ownership and deletes the style
// it replaces, so an instance must not be handed over twice.
QStyle* AppTheme::createStyle() const { return new AppStyle(palette_); }

void AppTheme::install() const {
  // The fonts are loaded before font() builds the one that becomes the application default.
  loadAppFonts();
  QApplication::setStyle(createStyle());
  QApplication::setPalette(palette_);
  QApplication::setFont(font());
}

const AppTheme& appTheme() {
  static const AppTheme theme;
  return theme;
}

}  // namespace corvel
