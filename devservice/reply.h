#pragma once
// What the stand-in answers: a reply (status, headers, body, delay) or a dropped connection,
// the one-shot responder that sends it, and the answer to a websocket handshake.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace corvel::devservice {

class HttpConnection;
class ServiceState;

struct Reply {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // The writer of a large JSON body (from json() or jsonOf()), called when the reply is sent, on a
  // worker thread. It holds what it writes (its own document, or a snapshot of the state), so the
  // state it came from may change meanwhile, and it lets go of it there. A body set by hand goes
  // out in its place.
  std::function<QByteArray()> jsonText;
  std::chrono::milliseconds delay{0};  // wait this long before answering (or dropping)
  bool dropConnection = false;         // close the connection without any reply

  // A JSON body with "Content-Type: application/json". A small one is written at once; a large
  // one is kept for jsonText and written when sent.
  static Reply json(nlohmann::json body, int status = 200);
  // The same text as json() gives, of entries that a snapshot of the state holds, read there in
  // place: one entry, or a list of them (under `key` of an object when a key is given). A large
  // body is written from the snapshot when sent, which the reply holds till then.
  static Reply jsonOf(std::shared_ptr<const nlohmann::json> snapshot, const nlohmann::json& entry, int status = 200);
  static Reply jsonOf(std::shared_ptr<const nlohmann::json> snapshot, std::vector<const nlohmann::json*> entries,
                      const char* key = nullptr, int status = 200);
  // A list of the state's "orders" entries at these places (under `key` of an object when a key
  // is given), as jsonOf() writes it. The texts of the entries are kept for the next list, so an
  // entry unchanged since is not written again.
  static Reply ordersOf(const ServiceState& state, std::vector<std::size_t> places, const char* key = nullptr,
                        int status = 200);
  // The service's error shape: {"error": {"code": code, "message": message}}.
  static Reply error(int status, const QString& code, const QString& message);
  // A reply without a body.
  static Reply empty(int status = 204);
  // Closes the connection without answering.
  static Reply drop();
  // A redirect to location, with the body of a server that moved.
  static Reply redirect(int status, const QString& location);
  // A JSON body of lists nested depth levels deep ("[[[…]]]").
  static Reply deepJson(int depth, int status = 200);
  // A JSON list of texts of at least size bytes.
  static Reply hugeJson(qint64 size, int status = 200);
  // The service's error shape whose message holds bytes that are not UTF-8.
  static Reply errorWithInvalidUtf8(int status, const QString& code);

  Reply& withHeader(const QByteArray& name, const QByteArray& value);
  Reply& after(std::chrono::milliseconds wait);
};

// Sends the reply to one request. The first send wins; a send after the connection has gone
// (or for a request already answered) does nothing, so a held or delayed reply never outlives
// its connection.
class Responder {
 public:
  void send(Reply reply) const;
  // Whether the request still waits for its reply on an open connection.
  bool isOpen() const;

 private:
  friend class HttpConnection;
class ServiceState;
  friend class DevService;
  Responder(HttpConnection* connection, quint64 sequence);
  QPointer<HttpConnection> connection_;
  quint64 sequence_ = 0;
  bool dropsReply_ = false;  // closes the connection in place of sending the reply
};

// The answer to a websocket handshake: accept it, or refuse it with an HTTP reply.
struct Handshake {
  std::optional<Reply> refusal;

  static Handshake accept() { return {}; }
  static Handshake refuse(Reply reply) { return {std::move(reply)}; }
  // A refusal with the service's error body for the status.
  static Handshake refuse(int status);
};

}  // namespace corvel::devservice
