#pragma once
// The client of the staff member's HR record at the current store. EmployeeRepository is the
// interface its users hold (tests put a fake in); HttpEmployeeRepository sends each call as one
// request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/account/employee_record.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace corvel {

class EmployeeRepository {
 public:
  virtual ~EmployeeRepository() = default;

  // GET "/me/employee", no query; 404 (no record made for this staff member here) gives none.
  [[nodiscard]] virtual QCoro::Task<std::optional<EmployeeRecord>> fetch() = 0;
  // PATCH "/me/employee" {"phone", "national_id" only when given, "address" only when given}; the
  // reply is the record as it now stands.
  [[nodiscard]] virtual QCoro::Task<EmployeeRecord> updateContact(QString phone, std::optional<QString> nationalId,
                                                                  std::optional<QString> address) = 0;
};

class HttpEmployeeRepository final : public EmployeeRepository {
 public:
  explicit HttpEmployeeRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<std::optional<EmployeeRecord>> fetch() override;
  [[nodiscard]] QCoro::Task<EmployeeRecord> updateContact(QString phone, std::optional<QString> nationalId,
                                                          std::optional<QString> address) override;

 private:
  ApiClient client_;
};

// The body of the contact change: "phone" always, the other two only when given.
nlohmann::json contactChangeBody(const QString& phone, const std::optional<QString>& nationalId,
                                 const std::optional<QString>& address);

}  // namespace corvel
