/*
 * Builds the HTTP client's exception and gets it back out of a stored one. The constructor joins
 * the type's name and the message up front, so what() only hands out a finished string. A reply
 * whose body failed to decode becomes a badReply error that keeps its status and headers.
 */
#include "platform/http/http_error.h"

namespace corvel::platform::http {

QString httpErrorTypeName(HttpErrorType type) {
  switch (type) {
    case HttpErrorType::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpErrorType::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpErrorType::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpErrorType::badCertificate: return QStringLiteral("badCertificate");
    case HttpErrorType::badReply: return QStringLiteral("badReply");
    case HttpErrorType::cancelled: return QStringLiteral("cancelled");
    case HttpErrorType::connectionError: return QStringLiteral("connectionError");
    case HttpErrorType::unknown: return QStringLiteral("unknown");
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // about one left out above.
  return QStringLiteral("unknown");
}

// what_ reads the member message_, since the parameter is already moved from; this relies on
// message_ being declared before what_.
HttpError::HttpError(HttpErrorType type, HttpRequest request, QString message, std::optional<HttpResponse> response,
                     QNetworkReply::NetworkError networkError)
    : type_(type),
      request_(std::move(request)),
      message_(std::move(message)),
      response_(std::move(response)),
      networkError_(networkError),
      what_(QString(QStringLiteral("HttpError [") + httpErrorTypeName(type) + QStringLiteral("]: ") + message_)
                .toStdString()) {}

HttpError undecodableReply(HttpResponse response, const UndecodableBody& error,
                           QNetworkReply::NetworkError networkError) {
  const QString target = QString::fromLatin1(response.request.method) + QLatin1Char(' ') + response.request.path;
  HttpRequest request = response.request;
  response.body = nullptr;
  response.bytes = QByteArray();
  // Both texts go into one arg call, so a %2 inside the path is not taken for a placeholder.
  return HttpError(HttpErrorType::badReply, std::move(request),
                   QStringLiteral("the reply to %1 cannot be read: %2").arg(target, QString::fromUtf8(error.what())),
                   std::move(response), networkError);
}

std::optional<HttpError> httpErrorOf(const std::exception_ptr& failure) {
  if (!failure) return std::nullopt;
  try {
    // The exception behind an exception_ptr can only be examined by throwing it again.
    std::rethrow_exception(failure);
  } catch (const HttpError& error) {
    return error;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace corvel::platform::http
