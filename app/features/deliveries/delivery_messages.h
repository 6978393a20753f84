#pragma once
// What the delivery side says to the user: the name of whoever took an order first, and the
// message of a failed delivery request.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

// body["error"]["claimed_by_name"] when it is a non-empty text; none otherwise.
std::optional<QString> claimedByNameFromError(const nlohmann::json& body);

// The message of the server's delivery error code of an HTTP error; errorMessage for any other
// code or failure.
QString deliveryErrorMessage(std::exception_ptr error, const AppLocalizations& texts);

}  // namespace corvel
