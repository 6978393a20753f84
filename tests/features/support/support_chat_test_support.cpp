#include "tests/features/support/support_chat_test_support.h"

#include <algorithm>

namespace corvel::support_test {

using nlohmann::json;

json& supportData(devservice::DevService& service) { return service.state().data()["support"]; }

void addSupportMessage(devservice::DevService& service, const QString& id, const QString& sessionId,
                       bool fromPlatform, const QString& clientRequestId) {
  // The body follows from the id: "mine-1" is stored with the body "Tin mine-1". The session id is
  // not checked against the stored sessions.
  supportData(service)["messages"].push_back(
      {{"id", id.toStdString()},
       {"inbox_id", demoInbox},
       {"session_id", sessionId.toStdString()},
       {"side", fromPlatform ? "PLATFORM" : "STAFF"},
       {"kind", "CHAT"},
       {"sender_name", fromPlatform ? "Trần Thu Hà" : "Nguyễn Minh Demo"},
       {"body", "Tin " + id.toStdString()},
       {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
       {"client_request_id", clientRequestId.toStdString()},
       {"read", false}});
}

void addSupportSession(devservice::DevService& service, const QString& id, int seq, const QDateTime& resolvedAt,
                       const QString& resolvedBy) {
  supportData(service)["sessions"].push_back(
      {{"id", id.toStdString()},
       {"inbox_id", demoInbox},
       {"seq", seq},
       {"resolved_at", resolvedAt.isValid() ? json(resolvedAt.toString(Qt::ISODate).toStdString()) : json()},
       {"resolved_by_name", resolvedBy.toStdString()}});
}

namespace {

// Null when there are no sessions, so the callers below need at least one. On equal numbers the
// earlier entry wins.
json* newestSession(devservice::DevService& service) {
  json* newest = nullptr;
  for (json& session : supportData(service)["sessions"]) {
    if (!newest || session.value("seq", 0) > newest->value("seq", 0)) newest = &session;
  }
  return newest;
}

}  // namespace

void resolveCurrentSession(devservice::DevService& service, const QDateTime& when, const QString& by) {
  json* session = newestSession(service);
  (*session)["resolved_at"] = when.toUTC().toString(Qt::ISODate).toStdString();
  (*session)["resolved_by_name"] = by.toStdString();
}

void keepOnlyCurrentSession(devservice::DevService& service) {
  // Copied out before the erasing: remove_if moves entries about, and the pointer could then stand
  // on another session.
  const std::string id = newestSession(service)->value("id", "");
  json& sessions = supportData(service)["sessions"];
  json& messages = supportData(service)["messages"];
  sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                [&id](const json& session) { return session.value("id", "") != id; }),
                 sessions.end());
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [&id](const json& message) { return message.value("session_id", "") != id; }),
                 messages.end());
}

void dropDemoPerson(devservice::DevService& service) {
  for (json& staff : service.state().data()["staff"]) {
    // Removes the key itself rather than setting it to null; other staff keep theirs.
    if (staff.value("id", "") == "staff-demo") staff.erase("person_id");
  }
}

QStringList storedMessageIds(devservice::DevService& service, const QString& sessionId) {
  QStringList ids;
  for (const json& message : supportData(service)["messages"]) {
    if (!sessionId.isEmpty() && QString::fromStdString(message.value("session_id", "")) != sessionId) continue;
    ids.prepend(QString::fromStdString(message.value("id", "")));
  }
  return ids;
}

}  // namespace corvel::support_test
