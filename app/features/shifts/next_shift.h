#pragma once
// One upcoming shift of the person at any of their workplaces, as GET "/me/next-shifts" sends it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct NextShift {
  QString storeId;
  QString storeName;
  QString shiftName;
  QDateTime startsAt;  // local time
  QDateTime endsAt;    // local time
  bool inProgress = false;
  bool isCurrentWorkplace = false;

  // None for an item without both times (or with one that does not parse) or without a non-empty
  // "store_id". A key of the wrong JSON type fails with JsonFormatError ("assignment_id", when
  // present, must be a text and is not kept).
  static std::optional<NextShift> fromJson(const nlohmann::json& json);
  friend bool operator==(const NextShift&, const NextShift&) = default;
};

// The shifts of a reply: an object's "shifts" list (null, or a body that is not an object, is the
// empty list); items that are not objects and dropped items are left out.
QList<NextShift> parseNextShiftsReply(const nlohmann::json& body);

}  // namespace corvel
