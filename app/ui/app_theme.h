#pragma once
// The theme of the app's own components, installed once by the root view: light, the app's type
// face everywhere, and a seven-step accent swatch around the brand colour. On Qt it is one style
// (Fusion under a proxy of ours), the app palette and the app font.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

class QStyle;

namespace corvel {

// "normal" is the base colour; "dark", "darker", "darkest" mix it toward black by 15%, 30% and
// 38%; "light", "lighter", "lightest" toward white by the same steps.
struct AccentSwatch {
  QColor darkest, darker, dark, normal, light, lighter, lightest;

  static AccentSwatch fromBase(const QColor& base);
  static QStringList keys();
  // The colour of a key; none for another key.
  std::optional<QColor> operator[](const QString& key) const;
};

enum class Brightness { light, dark };

class AppTheme {
 public:
  AppTheme();

  Brightness brightness() const { return Brightness::light; }
  // "BeVietnamPro", mapped onto the bundled faces.
  QString fontFamily() const;
  const AccentSwatch& accent() const { return accent_; }
  QPalette palette() const { return palette_; }
  // Body text: 14 px, weight 500 (the lightest bundled face).
  QFont font() const;

  // A new instance of the app's style; whoever installs it owns it.
  QStyle* createStyle() const;
  // Installs style, palette and font on the running application.
  void install() const;

 private:
  AccentSwatch accent_;
  QPalette palette_;
};

// Built on first call; the same object afterwards.
const AppTheme& appTheme();

}  // namespace corvel
