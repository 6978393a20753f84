/*
 * Turns a failed photo pick or upload into one localized text by rethrowing the exception and
 * matching its type, with the general upload text as the last resort.
 */
#include "app/features/menu/image_error_text.h"

#include "app/core/errors/error_message.h"
#include "app/features/menu/image_upload_service.h"
#include "app/features/menu/store_image_texts.h"
#include "platform/http/http_error.h"

namespace corvel {

QString imageErrorText(const std::exception_ptr& error, const AppLocalizations& l10n) {
  using platform::http::HttpError;
  const QString uploadFailed = l10n.text(store_image_texts::uploadFailed);
  if (!error) return uploadFailed;
  try {
    std::rethrow_exception(error);
  } catch (const ImageTooLarge&) {
    return l10n.text(store_image_texts::tooLarge);
  } catch (const HttpError& http) {
    // A message known for the server's own error code wins over the status, so a 409 with such a
    // code does not show the storage text.
    if (const std::optional<QString> known = serverErrorMessage(http, l10n)) return *known;
    const int status = http.status();
    if (status == 413) return l10n.text(store_image_texts::tooLarge);
    if (status == 409) return l10n.text(store_image_texts::storageOff);
    if (status == 429) return l10n.text(store_image_texts::tooManyUploads);
    if (!http.response() || status == 401 || status == 403 || status >= 500) return errorMessage(http, l10n);
    return uploadFailed;
  } catch (...) {
    return uploadFailed;
  }
}

}  // namespace corvel
