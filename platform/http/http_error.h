#pragma once
// The one failure of the HTTP client: what went wrong (the type), the request, the reply when one
// arrived (every reply whose status is not 2xx arrives as an error of type badReply) and a message.

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

#include <QNetworkReply>
#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace corvel::platform::http {

enum class HttpErrorType {
  connectionTimeout,  // no connection within the connect time-out
  sendTimeout,
  receiveTimeout,
  badCertificate,  // the server's certificate did not verify
  badReply,        // a reply arrived with a status other than 2xx
  cancelled,
  connectionError,  // refused, dropped, host not found, network down
  unknown,
};

// "connectionTimeout", "badReply", … (for log lines).
QString httpErrorTypeName(HttpErrorType type);

class HttpError : public std::exception {
 public:
  HttpError(HttpErrorType type, HttpRequest request, QString message,
            std::optional<HttpResponse> response = std::nullopt,
            QNetworkReply::NetworkError networkError = QNetworkReply::NoError);

  HttpErrorType type() const { return type_; }
  const HttpRequest& request() const { return request_; }
  const std::optional<HttpResponse>& response() const { return response_; }
  // The reply's status; 0 when no reply arrived.
  int status() const { return response_ ? response_->status : 0; }
  QString message() const { return message_; }
  // What the network layer reported underneath, when it did.
  QNetworkReply::NetworkError networkError() const { return networkError_; }

  // "HttpError [type]: message".
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  HttpErrorType type_;
  HttpRequest request_;
  QString message_;
  std::optional<HttpResponse> response_;
  QNetworkReply::NetworkError networkError_;
  std::string what_;
};

// The bad reply that a reply whose body cannot be decoded makes ("the reply to GET /path cannot be
// read: …"); it carries the reply without its body.
HttpError undecodableReply(HttpResponse response, const UndecodableBody& error,
                           QNetworkReply::NetworkError networkError = QNetworkReply::NoError);

// The HttpError that `failure` holds, or none (no failure, or a failure of another type).
std::optional<HttpError> httpErrorOf(const std::exception_ptr& failure);

}  // namespace corvel::platform::http
