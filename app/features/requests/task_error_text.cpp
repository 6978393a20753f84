/*
 * Turns a failed task request into a text for the staff member. An HTTP failure is first matched
 * against the task error codes in its reply; whatever finds no match there goes to the general
 * errorMessage.
 */
#include "app/features/requests/task_error_text.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/features/deliveries/delivery_messages.h"
#include "app/features/requests/requests_texts.h"
#include "platform/http/http_error.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {
namespace {

std::optional<QString> taskReplyMessage(const platform::http::HttpError& error, const AppLocalizations& texts) {
  const nlohmann::json body = error.response() ? error.response()->body : nlohmann::json();
  const std::optional<QString> code = serverErrorCode(body);
  // An absent code equals none of these strings, so such a reply falls through to the status test.
  if (code == QLatin1String("TASK_ALREADY_CLAIMED")) {
    if (const std::optional<QString> name = claimedByNameFromError(body))
      return *name + texts.text(requests_texts::alreadyTookSuffix);
    return texts.text(requests_texts::someoneTook);
  }
  if (code == QLatin1String("TASK_NOT_AVAILABLE")) return texts.text(requests_texts::notAvailable);
  if (code == QLatin1String("TASK_NOT_YOURS")) return texts.text(requests_texts::notYours);
  if (code == QLatin1String("TASK_REASON_REQUIRED")) return texts.text(requests_texts::reasonRequired);
  // Tested after the codes: a 404 that carries TASK_NOT_YOURS gets the text of that code, not this
  // one.
  if (error.status() == 404) return texts.text(requests_texts::noLongerYours);
  return std::nullopt;
}

}  // namespace

QString taskErrorText(std::exception_ptr error, const AppLocalizations& texts) {
  try {
    // Rethrowing is how the type behind the pointer is found; a null pointer skips this and goes
    // straight to errorMessage.
    if (error) std::rethrow_exception(error);
  } catch (const platform::http::HttpError& failure) {
    if (const std::optional<QString> message = taskReplyMessage(failure, texts)) return *message;
  } catch (...) {
  }
  return errorMessage(error, texts);
}

}  // namespace corvel
