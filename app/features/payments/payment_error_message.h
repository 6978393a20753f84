#pragma once
// The cashier's wording of a failed payment operation.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <optional>

namespace corvel {

// The collect texts for ORDER_ALREADY_PAID and ORDER_ALREADY_CANCELLED replies, else the
// too-many-attempts text of a 429, else the fallback when given, else errorMessage.
QString paymentErrorMessage(std::exception_ptr error, const AppLocalizations& texts,
                            const std::optional<QString>& fallback = std::nullopt);

}  // namespace corvel
