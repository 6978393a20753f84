#pragma once
// What the photo field shows for a failure of picking, preparing or uploading a photo.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>

namespace corvel {

// In this order: an image over the limit; a server error code of the code table; 413, 409, 429; a
// request without a reply or with 401, 403 or 500 and above (errorMessage); anything else
// "Upload failed".
QString imageErrorText(const std::exception_ptr& error, const AppLocalizations& l10n);

}  // namespace corvel
