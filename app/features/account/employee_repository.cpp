/*
 * Reads and changes the signed-in person's employee record over HTTP, with both calls on one path.
 * A missing record is a normal result of fetch, while other failures reach the caller as
 * exceptions.
 */
#include "app/features/account/employee_repository.h"

#include "platform/http/http_error.h"

namespace corvel {
namespace {

const QString employeePath = QStringLiteral("/me/employee");

}  // namespace

nlohmann::json contactChangeBody(const QString& phone, const std::optional<QString>& nationalId,
                                 const std::optional<QString>& address) {
  nlohmann::json body{{"phone", phone.toStdString()}};
  // A value left out adds no key at all, whereas a given but empty text is sent as "".
  if (nationalId) body["national_id"] = nationalId->toStdString();
  if (address) body["address"] = address->toStdString();
  return body;
}

QCoro::Task<std::optional<EmployeeRecord>> HttpEmployeeRepository::fetch() {
  platform::http::HttpResponse reply;
  bool none = false;
  try {
    reply = co_await client_.get(employeePath);
  } catch (const platform::http::HttpError& error) {
    // Only 404 turns into "no record"; the bare throw passes any other HTTP error on unchanged.
    if (error.status() != 404) throw;
    none = true;
  }
  if (none) co_return std::nullopt;
  co_return EmployeeRecord::fromJson(reply.body);
}

QCoro::Task<EmployeeRecord> HttpEmployeeRepository::updateContact(QString phone, std::optional<QString> nationalId,
                                                                  std::optional<QString> address) {
  const platform::http::HttpResponse reply =
      co_await client_.patch(employeePath, contactChangeBody(phone, nationalId, address));
  co_return EmployeeRecord::fromJson(reply.body);
}

}  // namespace corvel
