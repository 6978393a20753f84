/*
 * Sends each call of the repository over HTTP and turns the JSON replies into tickets. Fetching
 * and creating share one path and pass the reply's body to parse functions that need no network,
 * so these can be run on a plain JSON value.
 */
#include "app/features/requests/ticket_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {
namespace {

const QString ticketsPath = QStringLiteral("/me/tickets");

}  // namespace

QList<Ticket> parseTicketsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("tickets reply"), &Ticket::fromJson, true);
}

Ticket parseCreatedTicketReply(const nlohmann::json& body) {
  return readObjectOr(body, &Ticket::fromJson);
}

QCoro::Task<QList<Ticket>> HttpTicketRepository::fetchTickets() {
  const platform::http::HttpResponse reply = co_await client_.get(ticketsPath);
  co_return parseTicketsReply(reply.body);
}

QCoro::Task<Ticket> HttpTicketRepository::createTicket(QString category, QString title, QString body,
                                                       QString clientRequestId) {
  nlohmann::json request = nlohmann::json::object();
  // toStdString gives UTF-8, the encoding nlohmann::json expects, so accented text goes through
  // unchanged.
  request["category"] = category.toStdString();
  request["title"] = title.toStdString();
  request["body"] = body.toStdString();
  // An empty id leaves the key out of the request altogether rather than sending an empty string.
  if (!clientRequestId.isEmpty()) request["client_request_id"] = clientRequestId.toStdString();
  const platform::http::HttpResponse reply = co_await client_.post(ticketsPath, std::move(request));
  co_return parseCreatedTicketReply(reply.body);
}

// The reply is dropped, so the caller gets no updated ticket and has to fetch the list again to
// see the new status.
QCoro::Task<> HttpTicketRepository::cancelTicket(QString ticketId) {
  (void)co_await client_.post(ticketsPath + QLatin1Char('/') + pathSegment(ticketId) + QStringLiteral("/cancel"));
}

}  // namespace corvel
