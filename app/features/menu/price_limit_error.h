#pragma once
// The limit of a menu price: at most 1.000.000.000 đ either way.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvel {

class AppLocalizations;

inline constexpr qint64 maxMenuPrice = 1'000'000'000;

// "Price can be at most 1.000.000.000đ." (vi "Giá tối đa 1.000.000.000đ.") when the absolute
// amount is beyond the limit, else none.
std::optional<QString> priceLimitError(const AppLocalizations& l10n, qint64 amount);

}  // namespace corvel
