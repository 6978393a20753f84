#pragma once
// The person's workplaces: each employment at a store is one, with its own staff id. The list
// comes from GET "/auth/workplaces"; a workplace switch asks the server for the tokens of another
// one.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

namespace corvel {

struct Workplace {
  QString staffId;
  QString storeId;
  QString storeName;
  QString role;
  bool switchable = false;
  QString reason;  // why the workplace cannot be opened, a code
  QString employeeCode;
  QString positionName;
  QString logoUrl;

  // Every key holds its type or null; "store_status", "is_active" and "hire_date" are checked the
  // same way and not kept. Another type fails with JsonFormatError.
  static Workplace fromJson(const nlohmann::json& json);

  friend bool operator==(const Workplace&, const Workplace&) = default;
};

// The reply of GET "/auth/workplaces": a JSON object; its "workplaces" is a list of objects (other
// items dropped) or, when it is not a list, the empty list.
QList<Workplace> parseWorkplacesReply(const nlohmann::json& body);

// The person's workplaces, for the current identity.
[[nodiscard]] QCoro::Task<QList<Workplace>> loadWorkplaces(platform::Ref ref);
extern const platform::FutureProvider<QList<Workplace>> workplacesProvider;

}  // namespace corvel
