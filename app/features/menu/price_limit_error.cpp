#include "app/features/menu/price_limit_error.h"

#include "app/core/format/money_format.h"
#include "app/features/menu/menu_texts.h"

namespace corvel {

std::optional<QString> priceLimitError(const AppLocalizations& l10n, qint64 amount) {
  // Compared as "within" so that the most negative 64-bit number, which has no absolute value,
  // is refused too.
  if (amount >= -maxMenuPrice && amount <= maxMenuPrice) return std::nullopt;
  return l10n.text(menu_texts::priceAtMost) + formatSignedAmount(maxMenuPrice) + QStringLiteral("đ.");
}

}  // namespace corvel
