#pragma once
// The colours of the app, named by the role they play, and the two small colour operations the
// components need. A component with tones of its own keeps them in one colour set beside it
// (SettingsTileColors, EmptyStateColors, the info bar's severity tones, the shell's navigation
// colours), built on these roles.

#include <QColor>
#include <QRgb>

namespace corvel {

namespace palette {

// Surfaces.
inline constexpr QRgb surface = 0xFFFFFFFF;       // the window, cards, dialogs, sheets, fields
inline constexpr QRgb surfaceMuted = 0xFFF1F5F9;  // disabled fills, hover tints, skeletons
inline constexpr QRgb canvas = 0xFFF4F7F6;        // the pale ground under cards and the navigation
inline constexpr QRgb background = 0xFFF8FAFC;    // the app's ground behind every page and between two pages

// Text.
inline constexpr QRgb text = 0xFF0F172A;          // titles and body text
inline constexpr QRgb strongText = 0xFF0F211D;    // names, titles and values on the canvas
inline constexpr QRgb mutedText = 0xFF64748B;     // secondary text, placeholders, disabled content
inline constexpr QRgb disabledText = 0xFF94A3B8;  // a disabled text link
inline constexpr QRgb hintText = 0xFF5D6F6A;      // the quiet hint under a form's submit button
inline constexpr QRgb onAccent = 0xFFFFFFFF;      // text and marks on accent, danger and gradient fills

// The app's frame (navigation, settings, empty states): text on the canvas.
inline constexpr QRgb chromeText = 0xFF22332F;
inline constexpr QRgb chromeBodyText = 0xFF4A5A56;
inline constexpr QRgb chromeMutedText = 0xFF657A73;

// Lines.
inline constexpr QRgb outline = 0xFFE2E8F0;  // borders of cards, dialogs and fields at rest
inline constexpr QRgb divider = 0xFFE4ECEA;  // separators and borders on the canvas

// The accent.
inline constexpr QRgb accent = 0xFF067A82;          // primary actions, focus, links, selection
inline constexpr QRgb accentStrong = 0xFF0B5C61;    // icons and selection on the canvas, a hovered link
inline constexpr QRgb accentTint = 0xFFE3F0EF;      // hover fills and icon badges on the canvas
inline constexpr QRgb accentText = 0xFF05767E;      // accent text on an accent tint, a visited link
inline constexpr QRgb accentDeep = 0xFF0F766E;      // accent text and marks on a white card
inline constexpr QRgb accentDeepTint = 0xFFE6F4F1;  // the ground of a deep accent mark
inline constexpr QRgb selectionTint = 0xFFE6F4F3;   // a chosen option of a list

// Status.
inline constexpr QRgb danger = 0xFFE25C4A;            // error borders and icons, destructive fills
inline constexpr QRgb dangerText = 0xFFB23325;        // error texts and icons, the attention dot
inline constexpr QRgb dangerTint = 0xFFFBE5E0;        // the ground of a form's error box
inline constexpr QRgb dangerStrong = 0xFFB91C1C;      // a destructive action's text on a white card
inline constexpr QRgb dangerStrongTint = 0xFFFDECEC;  // its ground
inline constexpr QRgb success = 0xFF16A34A;           // done marks and icons
inline constexpr QRgb successText = 0xFF15803D;       // success texts: paid, the change to give back
inline constexpr QRgb successTint = 0xFFE7F6EC;       // the ground of a success note
inline constexpr QRgb successPillTint = 0xFFDCFCE7;   // the ground of a "paid" pill
inline constexpr QRgb successOnAccent = 0xFF4ADE80;   // a live mark on an accent or gradient fill
inline constexpr QRgb warning = 0xFFCA8A04;           // stars, warning icons
inline constexpr QRgb warningText = 0xFFB45309;       // warning texts: notes to heed, an order's age
inline constexpr QRgb info = 0xFF2563EB;

// Black: pressed overlays and shadows, always at a low opacity.
inline constexpr QRgb shade = 0xFF000000;

struct Gradient {
  QRgb start;
  QRgb end;
};
inline constexpr Gradient callToActionGradient{0xFF00875A, 0xFF0A7EB3};  // the gradient button
inline constexpr Gradient brandGradient{0xFF00875A, 0xFF0DA4E8};         // the brand mark and word mark
inline constexpr Gradient backdropGradient{0xFF0A6E74, 0xFF045A61};      // behind the sign-in forms, top to bottom
inline constexpr Gradient shiftCardGradient{0xFF0A8A8F, accentStrong};   // the shift's card, top left to bottom right

// `rgb` with its alpha replaced by `alpha` (0..255), for constants.
constexpr QRgb withAlpha(QRgb rgb, int alpha) { return (QRgb(alpha & 0xFF) << 24) | (rgb & 0x00FFFFFF); }

}  // namespace palette

// `rgb` at `opacity` (0..1).
QColor withOpacity(QRgb rgb, double opacity);
QColor withOpacity(const QColor& color, double opacity);

// `top` drawn over `bottom` (source-over); the result is opaque when `bottom` is.
QColor compositeOver(const QColor& top, const QColor& bottom);

}  // namespace corvel
