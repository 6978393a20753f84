#pragma once
// The order detail's look, shared by its sections: its labels, its cards and its colours.

#include "app/ui/palette.h"

#include <QFrame>
#include <QLabel>
#include <QRgb>
#include <QString>
#include <QVBoxLayout>
#include <optional>

namespace corvel {

inline constexpr QRgb detailTeal = 0xFF0F766E;
inline constexpr QRgb detailTealTint = 0xFFE6F4F1;
inline constexpr QRgb detailRed = 0xFFB91C1C;
inline constexpr QRgb detailRedTint = 0xFFFDECEC;
inline constexpr QRgb detailGreen = 0xFF15803D;
inline constexpr QRgb detailAmber = 0xFFB45309;

// Whether an optional text is there and not empty.
inline bool detailHasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// A plain-text label of the detail in its size, weight and colour.
QLabel* detailLabel(const QString& text, QWidget* parent, int pixelSize = 14, bool bold = false,
                    QRgb colour = palette::text);
// Makes `frame` a rounded card named by its element key and gives it its vertical layout.
QVBoxLayout* shapeDetailCard(QFrame* frame, const QString& key, QRgb fill = palette::surface,
                             QRgb border = palette::outline);
// A new rounded card with a vertical layout, named by its element key.
QFrame* detailCard(QWidget* parent, const QString& key, QRgb fill = palette::surface,
                   QRgb border = palette::outline);
// A line of the cards' border colour between two parts of the detail.
QFrame* detailDivider(QWidget* parent);

}  // namespace corvel
