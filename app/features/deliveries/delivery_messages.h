#pragma once
// What the delivery side says to the user and the links it opens: the map search link of a point,
// the name of whoever took an order first, and the message of a failed delivery request.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

// The search page of the outside map service (the settings' host, path "/maps/search/") with the
// query "api=1&query=" + latitude + "," + longitude, each in its shortest decimal form, ".0" after a
// whole number, never in the language's number format.
QString mapSearchLink(double latitude, double longitude);
QString mapSearchLink(const QString& host, double latitude, double longitude);

// body["error"]["claimed_by_name"] when it is a non-empty text; none otherwise.
std::optional<QString> claimedByNameFromError(const nlohmann::json& body);

// The message of the server's delivery error code of an HTTP error; errorMessage for any other
// code or failure.
QString deliveryErrorMessage(std::exception_ptr error, const AppLocalizations& texts);

}  // namespace corvel
