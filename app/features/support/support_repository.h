#pragma once
// The client of the staff member's support conversation and of the support team's contact
// details. One call per request on the app's ApiClient; it keeps no state. A list reply that is
// null counts as empty; a reply of another shape fails with a JsonFormatError. A failed request
// reaches the caller as the client's error.

#include "app/core/net/api_client.h"
#include "app/features/support/support_contact.h"
#include "app/features/support/support_inbox.h"
#include "app/features/support/support_message.h"
#include "app/features/support/support_session.h"
#include "platform/async/clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

// The page size of the service's message lists.
inline constexpr int supportMessagePageSize = 50;

class SupportRepository {
 public:
  // clock: stamps the messages that come without a time; it must outlive the repository.
  SupportRepository(ApiClient client, const platform::Clock& clock) : client_(std::move(client)), clock_(&clock) {}

  // GET "/me/support"; the reply is the inbox object.
  [[nodiscard]] QCoro::Task<SupportInbox> fetchInbox() const;
  // GET "/me/support/sessions"; the reply is the list of sessions, the newest first.
  [[nodiscard]] QCoro::Task<QList<SupportSession>> fetchSessions() const;
  // GET "/me/support/messages" with "before" and "session", each only when not empty; the reply
  // is one page of messages, the newest first (without "before" the newest page, with it the
  // messages older than that message).
  [[nodiscard]] QCoro::Task<QList<SupportMessage>> fetchMessages(QString session, QString before) const;
  // POST "/me/support/messages" with "body", "image_url" "" and "client_request_id" (only when
  // not empty); the reply is the stored message.
  [[nodiscard]] QCoro::Task<SupportMessage> sendMessage(QString body, QString clientRequestId) const;
  // POST "/me/support/read?kind=CHAT" and "/me/support/read?kind=NOTICE", no body, both at once.
  // Ends when both ended; fails with the failure that came first.
  [[nodiscard]] QCoro::Task<> markRead() const;
  // GET "/support/contact"; the reply is the contact object.
  [[nodiscard]] QCoro::Task<SupportContact> fetchContact() const;

 private:
  ApiClient client_;
  const platform::Clock* clock_;
};

// The messages of a reply, stamped with `now` where they have no time.
QList<SupportMessage> parseSupportMessages(const nlohmann::json& body, const QDateTime& now);
QList<SupportSession> parseSupportSessions(const nlohmann::json& body);

}  // namespace corvel
