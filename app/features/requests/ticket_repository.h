#pragma once
// The client of the signed-in staff member's requests to the manager. TicketRepository is the
// interface its users hold (tests put a fake in); HttpTicketRepository sends each call as one
// request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/requests/ticket.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class TicketRepository {
 public:
  virtual ~TicketRepository() = default;

  // GET "/me/tickets", no body; the reply is a list of requests or null.
  [[nodiscard]] virtual QCoro::Task<QList<Ticket>> fetchTickets() = 0;
  // POST "/me/tickets" with {"category", "title", "body"} and "client_request_id" when the id is
  // not empty. A reply that is no object gives the empty ticket.
  [[nodiscard]] virtual QCoro::Task<Ticket> createTicket(QString category, QString title, QString body,
                                                         QString clientRequestId) = 0;
  // POST "/me/tickets/{id}/cancel", no body.
  [[nodiscard]] virtual QCoro::Task<> cancelTicket(QString ticketId) = 0;
};

class HttpTicketRepository final : public TicketRepository {
 public:
  explicit HttpTicketRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<Ticket>> fetchTickets() override;
  [[nodiscard]] QCoro::Task<Ticket> createTicket(QString category, QString title, QString body,
                                                 QString clientRequestId) override;
  [[nodiscard]] QCoro::Task<> cancelTicket(QString ticketId) override;

 private:
  ApiClient client_;
};

// The requests of a reply: null is the empty list; anything else must be a list of objects.
QList<Ticket> parseTicketsReply(const nlohmann::json& body);
// The new request of a reply: an object is read as a request; anything else is the empty one.
Ticket parseCreatedTicketReply(const nlohmann::json& body);

}  // namespace corvel
