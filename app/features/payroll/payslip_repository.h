#pragma once
// The client of the signed-in staff member's payslips. PayslipRepository is the interface its users
// hold (tests put a fake in); HttpPayslipRepository sends each call as one request on the app's
// ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/payroll/payslip.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class PayslipRepository {
 public:
  virtual ~PayslipRepository() = default;

  // GET "/me/payslips", no parameters and no store (the server answers for the signed-in
  // account); the reply is a list of payslips, the latest first, or null.
  [[nodiscard]] virtual QCoro::Task<QList<Payslip>> fetchPayslips() = 0;
};

class HttpPayslipRepository final : public PayslipRepository {
 public:
  explicit HttpPayslipRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<Payslip>> fetchPayslips() override;

 private:
  ApiClient client_;
};

// The payslips of a reply: null is the empty list; anything else must be a list of objects.
QList<Payslip> parsePayslipsReply(const nlohmann::json& body);

}  // namespace corvel
