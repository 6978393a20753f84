/*
 * Turns a failed invite request into one text for the person. The error is unpacked to its HTTP
 * reply, whose code is looked up in a fixed table before the reply's own wording is tried.
 */
#include "app/features/account/invite_error_message.h"

#include "app/core/errors/server_error.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/features/account/join_store_texts.h"
#include "platform/http/http_error.h"

#include <array>
#include <utility>

namespace corvel {
namespace {

struct CodeText {
  const char* code;
  TextPair text;
};

// The size is written out, so adding a code means raising it as well; more entries than the size
// do not compile.
constexpr std::array<CodeText, 9> inviteCodeTexts{{
    {"INVITE_NOT_FOUND", join_texts::inviteNotFound},
    {"INVITE_ALREADY_USED", join_texts::inviteAlreadyUsed},
    {"INVITE_REVOKED", join_texts::inviteRevoked},
    {"INVITE_EXPIRED", join_texts::inviteExpired},
    {"ALREADY_IN_STORE", join_texts::alreadyInStore},
    {"JOINED_BUT_TOKEN_STALE", join_texts::joinedButTokenStale},
    {"STORE_STAFF_LIMIT", join_texts::storeStaffLimit},
    {"STORE_PLAN_INACTIVE", join_texts::storePlanInactive},
    {"PHONE_REQUIRED_TO_JOIN", join_texts::phoneRequiredToJoin},
}};

}  // namespace

std::optional<QString> failureCodeOf(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    // An exception_ptr can only be inspected by rethrowing it; what is not a std::exception ends
    // as no code.
    return errorCodeOf(failure);
  } catch (...) {
  }
  return std::nullopt;
}

QString inviteErrorMessage(const std::exception_ptr& error, const AppLocalizations& l10n) {
  const QString fallback = l10n.text(join_texts::cannotReachServer);
  const std::optional<platform::http::HttpError> failed = platform::http::httpErrorOf(error);
  // Without a reply there is no body to read, so the connection text is all that can be said.
  if (!failed || !failed->response()) return fallback;
  const nlohmann::json& body = failed->response()->body;
  // A code that is not in the table does not end the search; the reply's own text is tried next.
  if (const std::optional<QString> code = serverErrorCode(body)) {
    for (const CodeText& entry : inviteCodeTexts) {
      if (*code == QLatin1String(entry.code)) return l10n.text(entry.text);
    }
  }
  // "error" as a text, or the "message" text of an "error" object.
  const LenientJsonReader member = LenientJsonReader(body).at("error");
  // Both {"error": "Closed"} and {"error": {"message": "Closed"}} give "Closed".
  const std::optional<QString> text = member.text() ? member.text() : member.text("message");
  // A blank text says nothing: the fallback is shown instead.
  if (!text || text->trimmed().isEmpty()) return fallback;
  return *text;
}

}  // namespace corvel
