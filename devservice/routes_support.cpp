/*
 * Serves each staff member's support conversation out of the state's "support" section, where
 * sessions and messages point to their inbox by "inbox_id". A request first finds or makes the
 * inbox of the person, then reads or changes the entries of that inbox. A new message also picks
 * or opens a session, starts the waiting time and notifies the inbox's sockets. The helpers hand
 * out references and pointers into the stored arrays, so none may be used after something is
 * pushed to the same array.
 */
#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

namespace corvel::devservice {
namespace {

// A page with fewer entries than this has reached the oldest message; a full one may have too.
constexpr int supportPageSize = 50;

// Every access goes through here, so callers can loop over and push to the three lists without
// checking them. A list that is missing or not an array is replaced by an empty one, even on a
// GET; "contact" is left as it is.
nlohmann::json& supportSection(DevService& service) {
  nlohmann::json& support = service.state().data()["support"];
  if (!support.is_object()) support = nlohmann::json::object();
  for (const char* list : {"inboxes", "sessions", "messages"}) {
    if (!support[list].is_array()) support[list] = nlohmann::json::array();
  }
  return support;
}

std::string supportNowText() { return serviceNow().toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// An absent key gives an empty string, which the message page takes as "no filter" and the read
// route refuses.
QString supportQueryValue(const Request& request, const char* key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// 409 "NO_IDENTITY" for a staff entry that belongs to no person.
bool supportHasIdentity(const nlohmann::json& staff) { return !textIn(staff, "person_id").empty(); }

Reply supportNoIdentity() {
  return Reply::error(409, QStringLiteral("NO_IDENTITY"), QStringLiteral("The account has no identity profile"));
}

// The staff member's conversation (one per person), made on first use.
nlohmann::json& supportInboxOf(DevService& service, const nlohmann::json& staff) {
  // Expects a staff entry with a "person_id"; the routes check that before they get here. The id
  // follows from the person, so "p7" has "inbox-p7". The returned reference lasts until another
  // inbox is added.
  nlohmann::json& inboxes = supportSection(service)["inboxes"];
  const std::string person(textIn(staff, "person_id"));
  for (nlohmann::json& inbox : inboxes) {
    if (textIn(inbox, "person_id") == person) return inbox;
  }
  inboxes.push_back({{"id", "inbox-" + person}, {"person_id", person}, {"kind", "STAFF"}, {"assignee_name", ""},
                     {"awaiting_since", nullptr}});
  return inboxes.back();
}

// Keeps the list's own order, which for messages is oldest first. The pointers lead to the stored
// entries, so writing through them changes the state.
std::vector<nlohmann::json*> supportEntriesOf(nlohmann::json& list, const std::string& inboxId) {
  std::vector<nlohmann::json*> entries;
  for (nlohmann::json& entry : list) {
    if (textIn(entry, "inbox_id") == inboxId) entries.push_back(&entry);
  }
  return entries;
}

nlohmann::json supportSessionJson(const nlohmann::json& session) {
  return {{"id", session.value("id", "")},
          {"seq", session.value("seq", 0)},
          {"resolved_at", session.value("resolved_at", nlohmann::json())},
          {"resolved_by_name", session.value("resolved_by_name", "")}};
}

// Leaves out the bookkeeping fields "inbox_id", "read" and "client_request_id".
nlohmann::json supportMessageJson(const nlohmann::json& message) {
  return {{"id", message.value("id", "")},
          {"session_id", message.value("session_id", "")},
          {"side", message.value("side", "STAFF")},
          {"kind", message.value("kind", "CHAT")},
          {"sender_name", message.value("sender_name", "")},
          {"body", message.value("body", "")},
          {"created_at", message.value("created_at", "")}};
}

// The newest session of the conversation; nullptr before the first message.
nlohmann::json* supportLatestSession(DevService& service, const std::string& inboxId) {
  nlohmann::json* latest = nullptr;
  for (nlohmann::json* session : supportEntriesOf(supportSection(service)["sessions"], inboxId)) {
    // Goes by the highest "seq", not by the position in the list; on equal numbers the earlier
    // entry stays.
    if (!latest || session->value("seq", 0) > latest->value("seq", 0)) latest = session;
  }
  return latest;
}

nlohmann::json supportInboxJson(DevService& service, const nlohmann::json& inbox) {
  const std::string id = inbox.value("id", "");
  int unreadChat = 0;
  int unreadNotice = 0;
  for (const nlohmann::json* message : supportEntriesOf(supportSection(service)["messages"], id)) {
    // Only unread messages from the platform count, never the staff member's own. Two unread chats
    // and one unread notice give unread_chat 2 and unread_notice 1; a message without a kind
    // counts as chat.
    if (!holdsText(*message, "side", "PLATFORM") || message->value("read", false)) continue;
    (holdsText(*message, "kind", "NOTICE") ? unreadNotice : unreadChat) += 1;
  }
  const nlohmann::json* latest = supportLatestSession(service, id);
  return {{"id", id},
          {"kind", inbox.value("kind", "STAFF")},
          {"assignee_name", inbox.value("assignee_name", "")},
          {"awaiting_since", inbox.value("awaiting_since", nlohmann::json())},
          {"unread_chat", unreadChat},
          {"unread_notice", unreadNotice},
          {"latest_session", latest ? supportSessionJson(*latest) : nlohmann::json()}};
}

// The session a new staff message goes into: the open one, or a new one after a resolve.
nlohmann::json& supportSessionForNewMessage(DevService& service, const std::string& inboxId) {
  // A null or absent "resolved_at" means the session is still open.
  nlohmann::json* latest = supportLatestSession(service, inboxId);
  if (latest && latest->value("resolved_at", nlohmann::json()).is_null()) return *latest;
  nlohmann::json& sessions = supportSection(service)["sessions"];
  // Read before the push below, which may move the array's elements and leave `latest` dangling.
  // If session 2 of "inbox-p7" is resolved, the new one gets seq 3 and the id "inbox-p7-s3"; the
  // first session gets 1.
  const int seq = latest ? latest->value("seq", 0) + 1 : 1;
  sessions.push_back({{"id", inboxId + "-s" + std::to_string(seq)},
                      {"inbox_id", inboxId},
                      {"seq", seq},
                      {"resolved_at", nullptr},
                      {"resolved_by_name", ""}});
  return sessions.back();
}

// The event carries its type alone, so a listener learns that something happened and has to fetch
// the messages itself.
void sendSupportEvent(DevService& service, const std::string& inboxId, const char* type) {
  const QString path = QStringLiteral("/ws/support/") + QString::fromStdString(inboxId);
  for (ServerSocket* socket : service.sockets(path)) socket->sendJson({{"type", type}});
}

Reply supportMessagesPage(DevService& service, const Request& request, const std::string& inboxId) {
  const std::string session = supportQueryValue(request, "session").toStdString();
  const std::string before = supportQueryValue(request, "before").toStdString();
  std::vector<nlohmann::json*> messages = supportEntriesOf(supportSection(service)["messages"], inboxId);
  // Filtering comes before the search for `before`, so that id is only found if it belongs to the
  // chosen session.
  if (!session.empty()) {
    std::erase_if(messages, [&session](const nlohmann::json* message) {
      return textIn(*message, "session_id") != session;
    });
  }
  // Kept oldest first: the page walks back from the newest (or from just before `before`).
  auto end = messages.end();
  // An unknown id leaves `end` at the end of the list, which gives the newest page again.
  if (!before.empty()) {
    end = std::find_if(messages.begin(), messages.end(),
                       [&before](const nlohmann::json* message) { return textIn(*message, "id") == before; });
  }
  nlohmann::json page = nlohmann::json::array();
  // The answer runs newest first, and `end` itself is excluded. With messages 1 to 120 the first
  // page holds 120 to 71, `before` 71 gives 70 to 21, and `before` 21 gives the last 20.
  for (auto it = end; it != messages.begin() && static_cast<int>(page.size()) < supportPageSize;) {
    --it;
    page.push_back(supportMessageJson(**it));
  }
  return Reply::json(page);
}

Reply supportPostMessage(DevService& service, const Request& request, const nlohmann::json& staff) {
  // A body of nothing but whitespace counts as empty and is refused before an inbox is made.
  const QString body = request.jsonText("body").value_or(QString()).trimmed();
  if (body.isEmpty()) return Reply::error(400, QStringLiteral("BODY_REQUIRED"), QStringLiteral("body is required"));
  nlohmann::json& inbox = supportInboxOf(service, staff);
  const std::string inboxId = inbox.value("id", "");
  nlohmann::json& messages = supportSection(service)["messages"];
  const std::string requestId = request.jsonText("client_request_id").value_or(QString()).toStdString();
  // A repeated request id answers with the message stored the first time, with the default status
  // instead of 201, and neither stores nor sends anything. The check must stay ahead of the
  // session lookup, or a retry after a resolve would open an empty session. Without a request id
  // each post is a new message.
  if (!requestId.empty()) {
    for (const nlohmann::json* message : supportEntriesOf(messages, inboxId)) {
      if (textIn(*message, "client_request_id") == requestId) return Reply::json(supportMessageJson(*message));
    }
  }
  const std::string sessionId = supportSessionForNewMessage(service, inboxId).value("id", "");
  const std::string now = supportNowText();
  // The number counts the messages of all inboxes: with 4 stored, the next in "inbox-p7" is
  // "inbox-p7-m5". The ids rely on messages never being removed, as a shrinking list would hand
  // out a number twice.
  messages.push_back({{"id", inboxId + "-m" + std::to_string(messages.size() + 1)},
                      {"inbox_id", inboxId},
                      {"session_id", sessionId},
                      {"side", "STAFF"},
                      {"kind", "CHAT"},
                      {"sender_name", staff.value("full_name", "")},
                      {"body", body.toStdString()},
                      {"created_at", now},
                      {"client_request_id", requestId}});
  const nlohmann::json stored = supportMessageJson(messages.back());
  // Set only while null, so further messages keep the time at which the waiting began.
  if (inbox.value("awaiting_since", nlohmann::json()).is_null()) inbox["awaiting_since"] = now;
  sendSupportEvent(service, inboxId, "support.message");
  return Reply::json(stored, 201);
}

// Marks the platform's messages of one kind across all sessions of the conversation, which brings
// them out of the unread counts of the inbox reply. The kind is compared exactly, so "chat" gets
// the 400.
Reply supportMarkRead(DevService& service, const Request& request, const nlohmann::json& staff) {
  const QString kind = supportQueryValue(request, "kind");
  if (kind != QLatin1String("CHAT") && kind != QLatin1String("NOTICE")) {
    return Reply::error(400, QStringLiteral("INVALID_KIND"), QStringLiteral("kind must be CHAT or NOTICE"));
  }
  const std::string inboxId = supportInboxOf(service, staff).value("id", "");
  for (nlohmann::json* message : supportEntriesOf(supportSection(service)["messages"], inboxId)) {
    if (holdsText(*message, "side", "PLATFORM") && holdsText(*message, "kind", kind.toStdString())) {
      (*message)["read"] = true;
    }
  }
  return Reply::empty();
}

}  // namespace

// Makes the inbox if the person has none yet, so asking for the id can change the state. The
// caller has to make sure that the staff entry has a "person_id".
std::string supportInboxIdOf(DevService& service, const nlohmann::json& staff) {
  return supportInboxOf(service, staff).value("id", "");
}

void addSupportRoutes(DevService& service) {
  // Routes of the signed-in staff member's own conversation; 409 "NO_IDENTITY" without a person.
  const auto ownConversation = [&service](StaffHandler handler) {
    // The identity check runs ahead of the handler because every handler calls supportInboxOf,
    // which would otherwise make an inbox for an empty person.
    return protectedRoute(service, [handler = std::move(handler)](const Request& request, const nlohmann::json& staff) {
      return supportHasIdentity(staff) ? handler(request, staff) : supportNoIdentity();
    });
  };
  service.route("GET", QStringLiteral("/me/support"),
                ownConversation([&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(supportInboxJson(service, supportInboxOf(service, staff)));
                }));
  service.route("GET", QStringLiteral("/me/support/sessions"),
                ownConversation([&service](const Request&, const nlohmann::json& staff) {
                  const std::string inboxId = supportInboxOf(service, staff).value("id", "");
                  std::vector<nlohmann::json*> sessions = supportEntriesOf(supportSection(service)["sessions"], inboxId);
                  // Sorts the pointers, newest session first; the stored order does not change.
                  std::stable_sort(sessions.begin(), sessions.end(), [](const nlohmann::json* a, const nlohmann::json* b) {
                    return a->value("seq", 0) > b->value("seq", 0);
                  });
                  nlohmann::json list = nlohmann::json::array();
                  for (const nlohmann::json* session : sessions) list.push_back(supportSessionJson(*session));
                  return Reply::json(list);
                }));
  service.route("GET", QStringLiteral("/me/support/messages"),
                ownConversation([&service](const Request& request, const nlohmann::json& staff) {
                  return supportMessagesPage(service, request, supportInboxOf(service, staff).value("id", ""));
                }));
  service.route("POST", QStringLiteral("/me/support/messages"),
                ownConversation([&service](const Request& request, const nlohmann::json& staff) {
                  return supportPostMessage(service, request, staff);
                }));
  service.route("POST", QStringLiteral("/me/support/read"),
                ownConversation([&service](const Request& request, const nlohmann::json& staff) {
                  return supportMarkRead(service, request, staff);
                }));
  // The support team's contacts: open to anyone, signed in or not.
  service.route("GET", QStringLiteral("/support/contact"), [&service](const Request&) {
    // A missing contact reads as null here, and anything but an object is answered as {}.
    const nlohmann::json& contact = supportSection(service)["contact"];
    return Reply::json(contact.is_object() ? contact : nlohmann::json::object());
  });
}

}  // namespace corvel::devservice
