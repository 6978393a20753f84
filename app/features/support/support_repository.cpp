/*
 * Turns each support operation into an HTTP request and its JSON reply into a model. markRead
 * differs: it runs two requests side by side and reports one failure for both. The coroutines take
 * their arguments by value, so these live in the coroutine's frame across each wait.
 */
#include "app/features/support/support_repository.h"

#include "app/core/json/json_reader.h"

#include <exception>

namespace corvel {
namespace support_repository_detail {

// The failure that came first of the requests that share it (outside the anonymous namespace: a
// coroutine frame holds it).
struct SupportFirstFailure {
  // Null until one of the requests fails.
  std::exception_ptr error;
};

}  // namespace support_repository_detail

namespace {

using platform::http::HttpResponse;
using support_repository_detail::SupportFirstFailure;

// Stores a failed request in the shared record and does not throw it, so the caller can go on to
// await the other request. It works on its own copy of the client.
QCoro::Task<> markSupportKindRead(ApiClient client, QString kind, std::shared_ptr<SupportFirstFailure> first) {
  const QString path = QStringLiteral("/me/support/read");
  platform::http::QueryItems query;
  query.push_back({QStringLiteral("kind"), kind});
  try {
    co_await client.post(path, platform::http::RequestBody(), std::move(query));
  } catch (...) {
    // A failure already recorded stays, which is how the earliest one wins.
    if (!first->error) first->error = std::current_exception();
  }
}

}  // namespace

QList<SupportMessage> parseSupportMessages(const nlohmann::json& body, const QDateTime& now) {
  return readModelList(
      body, QStringLiteral("SupportMessage list"),
      [&now](const nlohmann::json& item) { return SupportMessage::fromJson(item, now); }, true);
}

QList<SupportSession> parseSupportSessions(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("SupportSession list"), &SupportSession::fromJson, true);
}

QCoro::Task<SupportInbox> SupportRepository::fetchInbox() const {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/me/support"));
  co_return SupportInbox::fromJson(reply.body);
}

QCoro::Task<QList<SupportSession>> SupportRepository::fetchSessions() const {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/me/support/sessions"));
  co_return parseSupportSessions(reply.body);
}

QCoro::Task<QList<SupportMessage>> SupportRepository::fetchMessages(QString session, QString before) const {
  platform::http::QueryItems query;
  if (!before.isEmpty()) query.push_back({QStringLiteral("before"), before});
  if (!session.isEmpty()) query.push_back({QStringLiteral("session"), session});
  // Copied into the frame before the wait, so the line after it reaches the clock without going
  // through this object.
  const platform::Clock* clock = clock_;
  const HttpResponse reply = co_await client_.get(QStringLiteral("/me/support/messages"), std::move(query));
  // The time is taken after the reply has arrived, so messages without a time get the time of
  // arrival and not that of the request.
  co_return parseSupportMessages(reply.body, clock->now());
}

QCoro::Task<SupportMessage> SupportRepository::sendMessage(QString body, QString clientRequestId) const {
  // toStdString gives UTF-8, the encoding the JSON library expects in its strings.
  nlohmann::json request{{"body", body.toStdString()}, {"image_url", ""}};
  // Without an id the key is left out altogether and not sent as an empty text.
  if (!clientRequestId.isEmpty()) request["client_request_id"] = clientRequestId.toStdString();
  const platform::Clock* clock = clock_;
  const HttpResponse reply = co_await client_.post(QStringLiteral("/me/support/messages"), std::move(request));
  co_return SupportMessage::fromJson(reply.body, clock->now());
}

QCoro::Task<> SupportRepository::markRead() const {
  const auto first = std::make_shared<SupportFirstFailure>();
  // Both requests are on their way before either is awaited.
  QCoro::Task<> chat = markSupportKindRead(client_, QStringLiteral("CHAT"), first);
  QCoro::Task<> notice = markSupportKindRead(client_, QStringLiteral("NOTICE"), first);
  // Neither await throws a request's failure, so both requests have ended before the check below.
  // If CHAT fails after two seconds and NOTICE after one, the error thrown is that of NOTICE.
  co_await chat;
  co_await notice;
  if (first->error) std::rethrow_exception(first->error);
}

QCoro::Task<SupportContact> SupportRepository::fetchContact() const {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/support/contact"));
  co_return SupportContact::fromJson(reply.body);
}

}  // namespace corvel
