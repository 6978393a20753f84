#pragma once
// The app's type face, Be Vietnam Pro, bundled in the weights 500 to 800.
//
// The files call the family "Be Vietnam Pro"; the app's own name for it, "BeVietnamPro", is
// mapped onto it. There is no 400 face: each weight asked for is moved to the nearest bundled one
// and that face is picked by its weight, so Qt never synthesises a bold.

#include <QFont>

namespace corvel {

// The name the app's code and texts use.
inline constexpr char appFontFamily[] = "BeVietnamPro";
// The name inside the bundled files.
inline constexpr char bundledFontFamily[] = "Be Vietnam Pro";

// Registers the bundled faces and the icon font, once per process (later calls only answer).
// True when every file loaded. Needs a QGuiApplication.
bool loadAppFonts();

// The bundled weight that stands in for `weight`: 500, 600, 700 or 800.
int appFaceWeight(int weight);

// The type face at `pixelSize` logical pixels (fractions allowed) in the bundled face nearest to
// `weight`. Loads the fonts on first use.
QFont appFont(qreal pixelSize, int weight = 500);

}  // namespace corvel
