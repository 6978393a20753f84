#pragma once
// The colours every shared component draws with, and the two small colour operations they need.

#include <QColor>
#include <QRgb>

namespace corvel {

namespace palette {
inline constexpr QRgb brand = 0xFF067A82;
inline constexpr QRgb ink = 0xFF0F172A;
inline constexpr QRgb mutedInk = 0xFF64748B;
inline constexpr QRgb line = 0xFFE2E8F0;
inline constexpr QRgb mutedSurface = 0xFFF1F5F9;
inline constexpr QRgb errorInk = 0xFFB23325;
inline constexpr QRgb success = 0xFF16A34A;
inline constexpr QRgb warning = 0xFFCA8A04;
inline constexpr QRgb destructive = 0xFFE25C4A;  // also the error border of fields and the error icon
inline constexpr QRgb info = 0xFF2563EB;
inline constexpr QRgb tealInk = 0xFF0B5C61;
inline constexpr QRgb mintSettings = 0xFFE3F0EA;
inline constexpr QRgb mintEmptyState = 0xFFE3F0EF;
inline constexpr QRgb paleSurface = 0xFFF4F7F6;
inline constexpr QRgb softLine = 0xFFE4ECEA;
inline constexpr QRgb settingsTitle = 0xFF0F211D;
inline constexpr QRgb settingsMuted = 0xFF5D6C6A;
inline constexpr QRgb emptyStateTitle = 0xFF22332F;
inline constexpr QRgb emptyStateBody = 0xFF4A5A56;
inline constexpr QRgb ctaGradientStart = 0xFF00875A;
inline constexpr QRgb ctaGradientEnd = 0xFF0A7EB3;
inline constexpr QRgb brandGradientStart = 0xFF00875A;
inline constexpr QRgb brandGradientEnd = 0xFF0DA4E8;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;
}  // namespace palette

// `rgb` at `opacity` (0..1).
QColor withOpacity(QRgb rgb, double opacity);
QColor withOpacity(const QColor& color, double opacity);

// `top` drawn over `bottom` (source-over); the result is opaque when `bottom` is.
QColor compositeOver(const QColor& top, const QColor& bottom);

}  // namespace corvel
