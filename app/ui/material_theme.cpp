/*
 * Builds the components' theme from one seed colour: the seed's CAM16 hue and chroma define the
 * tonal palettes, each colour role is a tone taken from one of them, and palette() maps the roles
 * onto Qt's. materialThemeBuilder() runs the whole chain and puts the result on a widget. Nothing
 * is cached between calls, so each one repeats the colour searches.
 */
#include "app/ui/material_theme.h"

#include "app/ui/app_fonts.h"
#include "app/ui/material_color.h"

#include <QWidget>
#include <algorithm>

namespace corvel {

MaterialColorScheme MaterialColorScheme::lightFromSeed(const QColor& seed) {
  const material::Cam16 cam = material::Cam16::fromColor(seed);
  // Only the primary palette can carry the seed's own chroma: a seed at 30 is raised to 48, one at
  // 60 stays at 60.
  const material::TonalPalette a1{cam.hue, std::max(48.0, cam.chroma)};
  const material::TonalPalette a2{cam.hue, 16.0};
  // The sum may pass 360, which hctColor() wraps: a seed hue of 320 becomes 20.
  const material::TonalPalette a3{cam.hue + 60.0, 24.0};
  const material::TonalPalette n1{cam.hue, 4.0};
  const material::TonalPalette n2{cam.hue, 8.0};
  const material::TonalPalette e{25.0, 84.0};
  MaterialColorScheme s;
  s.primary = a1.tone(40);
  // Tone 100 comes out white whatever the palette, since hctColor() drops chroma there; tone 0
  // below gives black in the same way.
  s.onPrimary = a1.tone(100);
  s.primaryContainer = a1.tone(90);
  s.onPrimaryContainer = a1.tone(10);
  s.secondary = a2.tone(40);
  s.onSecondary = a2.tone(100);
  s.secondaryContainer = a2.tone(90);
  s.onSecondaryContainer = a2.tone(10);
  s.tertiary = a3.tone(40);
  s.onTertiary = a3.tone(100);
  s.tertiaryContainer = a3.tone(90);
  s.onTertiaryContainer = a3.tone(10);
  s.error = e.tone(40);
  s.onError = e.tone(100);
  s.errorContainer = e.tone(90);
  s.onErrorContainer = e.tone(10);
  s.background = n1.tone(99);
  s.onBackground = n1.tone(10);
  s.surface = n1.tone(99);
  s.onSurface = n1.tone(10);
  s.surfaceVariant = n2.tone(90);
  s.onSurfaceVariant = n2.tone(30);
  s.outline = n2.tone(50);
  s.outlineVariant = n2.tone(80);
  s.shadow = n1.tone(0);
  s.scrim = n1.tone(0);
  s.inverseSurface = n1.tone(20);
  s.onInverseSurface = n1.tone(95);
  s.inversePrimary = a1.tone(80);
  return s;
}

QPalette MaterialTheme::palette() const {
  const MaterialColorScheme& s = colorScheme;
  QPalette p;
  // Disabled is left out here and filled below, where text is faded. Roles set in neither place
  // keep the default palette's colours.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, s.surface);
    p.setColor(group, QPalette::WindowText, s.onSurface);
    p.setColor(group, QPalette::Base, s.surface);
    p.setColor(group, QPalette::AlternateBase, s.surfaceVariant);
    p.setColor(group, QPalette::Text, s.onSurface);
    p.setColor(group, QPalette::Button, s.surface);
    p.setColor(group, QPalette::ButtonText, s.primary);
    p.setColor(group, QPalette::Highlight, s.primary);
    p.setColor(group, QPalette::HighlightedText, s.onPrimary);
    p.setColor(group, QPalette::PlaceholderText, s.onSurfaceVariant);
    p.setColor(group, QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(group, QPalette::ToolTipText, s.onInverseSurface);
    p.setColor(group, QPalette::Link, s.primary);
    p.setColor(group, QPalette::Mid, s.outline);
    p.setColor(group, QPalette::Midlight, s.outlineVariant);
    p.setColor(group, QPalette::Shadow, s.shadow);
  }
  QColor disabledText = s.onSurface;
  // Only the alpha of this copy changes, so disabled text blends with whatever it is drawn on.
  disabledText.setAlphaF(0.38f);
  p.setColor(QPalette::Disabled, QPalette::Window, s.surface);
  p.setColor(QPalette::Disabled, QPalette::Base, s.surface);
  p.setColor(QPalette::Disabled, QPalette::Button, s.surface);
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Highlight, s.primary);
  p.setColor(QPalette::Disabled, QPalette::HighlightedText, s.onPrimary);
  return p;
}

// Does not read fontFamily, so changing that field alone leaves this font as it is.
QFont MaterialTheme::font() const { return appFont(14, 500); }

MaterialTheme materialTheme() {
  MaterialTheme theme;
  theme.colorScheme = MaterialColorScheme::lightFromSeed(QColor::fromRgb(materialSeedColor));
  theme.fontFamily = QString::fromLatin1(appFontFamily);
  theme.useMaterial3 = true;
  return theme;
}

QWidget* materialThemeBuilder(QWidget* view, QWidget* child) {
  Q_UNUSED(view);
  // A null child is passed back before the theme is built.
  if (!child) return child;
  const MaterialTheme theme = materialTheme();
  child->setPalette(theme.palette());
  child->setFont(theme.font());
  return child;
}

}  // namespace corvel
