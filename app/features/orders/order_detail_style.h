#pragma once
// The order detail's look, shared by its sections: its labels, its cards and its colours.

#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"

#include <QFrame>
#include <QLabel>
#include <QRgb>
#include <QString>
#include <QVBoxLayout>
#include <optional>

namespace corvel {

inline constexpr QRgb detailTeal = palette::accentDeep;
inline constexpr QRgb detailTealTint = palette::accentDeepTint;
inline constexpr QRgb detailRed = palette::dangerStrong;
inline constexpr QRgb detailRedTint = palette::dangerStrongTint;
inline constexpr QRgb detailGreen = palette::successText;
inline constexpr QRgb detailAmber = palette::warningText;

// Whether an optional text is there and not empty.
inline bool detailHasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// A plain-text label of the detail in its size, weight and colour.
QLabel* detailLabel(const QString& text, QWidget* parent, int pixelSize = 14, bool bold = false,
                    QRgb colour = palette::text);
// Makes `card` a rounded card named by its element key and gives it its vertical layout.
QVBoxLayout* shapeDetailCard(CardBox* card, const QString& key, QRgb fill = palette::surface,
                             QRgb border = palette::outline);
// A new rounded card with a vertical layout, named by its element key.
QFrame* detailCard(QWidget* parent, const QString& key, QRgb fill = palette::surface, QRgb border = palette::outline);
// A line of the cards' border colour between two parts of the detail.
QWidget* detailDivider(QWidget* parent);

}  // namespace corvel
