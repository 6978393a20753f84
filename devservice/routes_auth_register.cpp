// Registration: a worker account from the form or from an OAuth start, and the e-mail code that
// proves an address first. The seed's "registration" object may turn the verification off
// ({"email_verification": false}); it is on otherwise. A new account belongs to no store.

#include "devservice/routes_auth_register.h"
#include "devservice/routes.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace corvel::devservice {
namespace {

// What the registration routes remember between requests.
struct RegistrationBook {
  // Filled by "/auth/verify-email" and never emptied, so an address stays verified for every later
  // sign-up. Look up only trimmed, lower-cased text, since the match is exact.
  QSet<QString> verifiedEmails;            // lower-cased
  QSet<QString> codeSentTo;                // lower-cased
  QHash<QString, nlohmann::json> tickets;  // ticket → the provider's account
  // Both counters are raised before use, so the first account is "staff-new-1" and the first
  // ticket "ticket-1".
  int accounts = 0;
  int ticketCount = 0;
};

// Told to the client as "retry_after". The send route keeps no clock itself: a repeated request
// gets the same answer at once.
constexpr int registrationCodeWait = 60;

// A missing "registration", one that is not an object, or one without "email_verification" all
// count as on; only an explicit false turns it off.
bool registrationVerificationOn(const ServiceState& state) {
  const nlohmann::json& data = state.data();
  const auto it = data.find("registration");
  return it == data.end() || !it->is_object() || it->value("email_verification", true);
}

// True only for a JSON true: a missing key, the text "true", the number 1 or a body that is not an
// object all give false. The body is held in a local because the iterator points into it.
bool registrationBool(const Request& request, const char* key) {
  const nlohmann::json body = request.json();
  const auto it = body.is_object() ? body.find(key) : body.end();
  return it != body.end() && it->is_boolean() && it->get<bool>();
}

QString registrationText(const Request& request, const char* key) { return request.jsonText(key).value_or(QString()); }

bool registrationUsableEmail(const QString& email) {
  return email.contains(QLatin1Char('@')) && !email.endsWith(QLatin1String(".invalid"));
}

// A new worker account, and the session the reply opens for it.
Reply registrationCreateAccount(DevService& service, RegistrationBook& book, const QString& fullName,
                                const QString& email, const QString& phone, const QString& password) {
  // Raises the counter that "person_id" below reads again, so both ids carry the same number; keep
  // this line first.
  const QString id = QStringLiteral("staff-new-%1").arg(++book.accounts);
  nlohmann::json entry = {
      {"id", id.toStdString()},
      {"person_id", QStringLiteral("person-new-%1").arg(book.accounts).toStdString()},
      {"full_name", fullName.toStdString()},
      {"email", email.toStdString()},
      {"phone", phone.toStdString()},
      {"role", "staff"},
      {"must_change_password", false},
      {"terms_required", false},
      {"permissions", nlohmann::json::array()},
  };
  // An OAuth sign-up passes an empty password and gets no "password" key. "/auth/change-password"
  // then refuses any old password, while "/auth/reset-password" can still set a first one.
  if (!password.isEmpty()) entry["password"] = password.toStdString();
  // Growing the array can move its entries, so a staff pointer obtained before this call must not
  // be used after it.
  service.state().data()["staff"].push_back(entry);
  return Reply::json({
      {"access_token", service.state().issueAccessToken(id).toStdString()},
      {"refresh_token", service.state().issueRefreshToken(id).toStdString()},
      {"staff", staffJson(service.state(), entry)},
      {"permissions", nlohmann::json::array()},
  });
}

// Gives nothing when the request may go on, so callers return only a filled result.
std::optional<Reply> registrationConsentRefusal(const Request& request) {
  if (registrationBool(request, "accepted_terms") && registrationBool(request, "accepted_privacy")) return std::nullopt;
  return Reply::error(400, QStringLiteral("TERMS_NOT_ACCEPTED"), QStringLiteral("Both consents are required"));
}

// With verification off every address passes. Otherwise the address must be in the same trimmed,
// lower-cased form in which "/auth/verify-email" stored it.
std::optional<Reply> registrationUnverifiedRefusal(const ServiceState& state, const RegistrationBook& book,
                                                   const QString& email) {
  if (!registrationVerificationOn(state) || book.verifiedEmails.contains(email)) return std::nullopt;
  return Reply::error(403, QStringLiteral("EMAIL_NOT_VERIFIED"), QStringLiteral("The email is not verified"));
}

// The provider's account behind a known test id token; null for any other token.
nlohmann::json registrationProviderAccount(const QString& provider, const QString& idToken) {
  using namespace registration_seed;
  // Provider and token must match together: this token sent with provider "apple" falls through to
  // null.
  if (provider == QLatin1String("google") && idToken == QLatin1String(googleExistingToken)) {
    return {{"email", "demo@corvel.vn"}, {"name", "Nguyễn Minh Demo"}, {"is_private_email", false}};
  }
  if (provider == QLatin1String("google") && idToken == QLatin1String(googleNewToken)) {
    return {{"email", googleNewEmail}, {"name", googleNewName}, {"is_private_email", false}};
  }
  if (provider == QLatin1String("apple") && idToken == QLatin1String(appleHiddenToken)) {
    // The name is empty, so the client has to ask for one before finishing. "is_private_email" is
    // what later allows another address in place of the hidden one.
    return {{"email", appleHiddenEmail}, {"name", ""}, {"is_private_email", true}};
  }
  return nullptr;
}

}  // namespace

void addAuthRegisterRoutes(DevService& service) {
  // Each handler that needs the book holds a share of it, which keeps it alive after this function
  // returns. The service is captured by reference and must outlive its routes.
  auto book = std::make_shared<RegistrationBook>();

  // Sends the code (the fixed one) unless the verification is off; the next request waits.
  service.route("POST", QStringLiteral("/auth/send-email-verification"), [&service, book](const Request& request) {
    const QString email = registrationText(request, "email").trimmed().toLower();
    if (!registrationUsableEmail(email)) {
      return Reply::error(400, QStringLiteral("EMAIL_INVALID"), QStringLiteral("A valid email is required"));
    }
    // Returns before the address is noted, so with verification off this request does not prepare
    // the address for "/auth/verify-email".
    if (!registrationVerificationOn(service.state())) return Reply::json({{"enabled", false}});
    book->codeSentTo.insert(email);
    return Reply::json({{"enabled", true}, {"retry_after", registrationCodeWait}});
  });

  service.route("POST", QStringLiteral("/auth/verify-email"), [book](const Request& request) {
    const QString email = registrationText(request, "email").trimmed().toLower();
    // Checked before the code, so even the right code fails for an address that never asked for
    // one. A wrong code leaves the address in the set, and the client can try again.
    if (!book->codeSentTo.contains(email)) {
      return Reply::error(400, QStringLiteral("VERIFY_CODE_EXPIRED"), QStringLiteral("No code was sent"));
    }
    if (registrationText(request, "code") != QLatin1String(registration_seed::verificationCode)) {
      return Reply::error(400, QStringLiteral("VERIFY_CODE_INVALID"), QStringLiteral("The code is wrong"));
    }
    book->verifiedEmails.insert(email);
    return Reply::json({{"ok", true}});
  });

  service.route("POST", QStringLiteral("/auth/register-worker"), [&service, book](const Request& request) {
    const QString fullName = registrationText(request, "full_name").trimmed();
    const QString email = registrationText(request, "email").trimmed().toLower();
    const QString password = registrationText(request, "password");
    const QString phone = registrationText(request, "phone").trimmed();
    if (fullName.isEmpty()) {
      return Reply::error(400, QStringLiteral("FULL_NAME_REQUIRED"), QStringLiteral("full_name is required"));
    }
    if (!registrationUsableEmail(email)) {
      return Reply::error(400, QStringLiteral("EMAIL_NOT_USABLE"), QStringLiteral("The email cannot be used"));
    }
    // Counts code points, not UTF-16 units: four emoji outside the basic plane fill eight QString
    // units but count as four here and are refused.
    if (password.toUcs4().size() < 8) {
      return Reply::error(400, QStringLiteral("PASSWORD_TOO_SHORT"), QStringLiteral("The password is too short"));
    }
    if (phone.isEmpty()) {
      return Reply::error(400, QStringLiteral("REGISTER_PHONE_REQUIRED"), QStringLiteral("phone is required"));
    }
    if (std::optional<Reply> refusal = registrationConsentRefusal(request)) return *refusal;
    // Comes before the verification check, so a taken address answers 409 even when it is
    // unverified. Nothing is stored until every check has passed.
    if (service.state().staffByEmail(email)) {
      return Reply::error(409, QStringLiteral("EMAIL_TAKEN"), QStringLiteral("The email already has an account"));
    }
    if (std::optional<Reply> refusal = registrationUnverifiedRefusal(service.state(), *book, email)) return *refusal;
    return registrationCreateAccount(service, *book, fullName, email, phone, password);
  });

  // An account of the provider that has a Corvel account signs in; another gets a one-time ticket.
  service.route("POST", QStringLiteral("/auth/oauth/start"), [&service, book](const Request& request) {
    const QString provider = registrationText(request, "provider");
    const nlohmann::json account = registrationProviderAccount(provider, registrationText(request, "id_token"));
    if (account.is_null()) {
      // Any provider other than "apple", an empty one included, gets the Google error code.
      const bool apple = provider == QLatin1String("apple");
      return Reply::error(401, apple ? QStringLiteral("APPLE_TOKEN_INVALID") : QStringLiteral("GOOGLE_TOKEN_INVALID"),
                          QStringLiteral("The id token is not valid"));
    }
    const QString email = QString::fromStdString(account.value("email", std::string()));
    // Carries the status alone: no ticket is made and no tokens are issued.
    if (service.state().staffByEmail(email)) return Reply::json({{"status", "EXISTS"}});
    const QString ticket = QStringLiteral("ticket-%1").arg(++book->ticketCount);
    book->tickets.insert(ticket, account);
    nlohmann::json reply = account;
    reply["status"] = "NEW";
    reply["ticket"] = ticket.toStdString();
    return Reply::json(reply);
  });

  // Finishes a sign-up with the ticket; the ticket is spent by the account it makes.
  service.route("POST", QStringLiteral("/auth/register-worker/oauth"), [&service, book](const Request& request) {
    const QString ticket = registrationText(request, "ticket");
    const auto found = book->tickets.constFind(ticket);
    if (found == book->tickets.constEnd()) {
      return Reply::error(400, QStringLiteral("OAUTH_TICKET_INVALID"), QStringLiteral("The ticket is not valid"));
    }
    // A copy, independent of the iterator that removing the ticket below invalidates.
    const nlohmann::json account = found.value();
    const QString fullName = registrationText(request, "full_name").trimmed();
    const QString phone = registrationText(request, "phone").trimmed();
    const QString ownEmail = registrationText(request, "email").trimmed().toLower();
    if (fullName.isEmpty()) {
      return Reply::error(400, QStringLiteral("FULL_NAME_REQUIRED"), QStringLiteral("full_name is required"));
    }
    if (phone.isEmpty()) {
      return Reply::error(400, QStringLiteral("REGISTER_PHONE_REQUIRED"), QStringLiteral("phone is required"));
    }
    if (std::optional<Reply> refusal = registrationConsentRefusal(request)) return *refusal;
    QString email = QString::fromStdString(account.value("email", std::string()));
    if (!ownEmail.isEmpty()) {
      if (!account.value("is_private_email", false)) {
        return Reply::error(400, QStringLiteral("OAUTH_EMAIL_NOT_ALLOWED"),
                            QStringLiteral("The email cannot be changed for this provider"));
      }
      if (std::optional<Reply> refusal = registrationUnverifiedRefusal(service.state(), *book, ownEmail))
        return *refusal;
      email = ownEmail;
    }
    // Tested again because an account may have appeared since the start: two starts with one token
    // give two tickets, and once the first is used the second ends here.
    if (service.state().staffByEmail(email)) {
      return Reply::error(409, QStringLiteral("OAUTH_ACCOUNT_EXISTS"), QStringLiteral("The account already exists"));
    }
    // Spent only after the last refusal, so a client turned away for a missing phone can retry
    // with the same ticket.
    book->tickets.remove(ticket);
    return registrationCreateAccount(service, *book, fullName, email, phone, QString());
  });
}

}  // namespace corvel::devservice
