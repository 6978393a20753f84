#pragma once
// The theme of the standard (Material) components: a light colour scheme generated from the brand
// colour by Material's seed-colour rules, in the app's type face. The order history's date-range
// picker is shown under it.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace corvel {

// The roles of a Material colour scheme.
struct MaterialColorScheme {
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor background, onBackground, surface, onSurface, surfaceVariant, onSurfaceVariant;
  QColor outline, outlineVariant, shadow, scrim, inverseSurface, onInverseSurface, inversePrimary;

  // The light scheme of a seed colour: the primary palette keeps the seed's hue with a chroma of
  // at least 48, secondary the hue at chroma 16, tertiary the hue turned by 60° at chroma 24,
  // the neutrals the hue at chroma 4 and 8, and error hue 25 at chroma 84; each role is one tone of
  // its palette (primary 40, on primary 100, primary container 90, …).
  static MaterialColorScheme lightFromSeed(const QColor& seed);
};

struct MaterialTheme {
  MaterialColorScheme colorScheme;
  QString fontFamily;
  // The current design generation of the standard components.
  bool useMaterial3 = true;

  // The scheme as a widget palette.
  QPalette palette() const;
  QFont font() const;
};

inline constexpr QRgb materialSeedColor = 0xFF067A82;

// Built on each call.
MaterialTheme materialTheme();

// Gives `child` the Material theme's palette and font and returns it.
QWidget* materialThemeBuilder(QWidget* view, QWidget* child);

}  // namespace corvel
