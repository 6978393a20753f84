#pragma once
// What a store's invite code offers, as POST "/me/invite-preview" answers: the store, the
// position and its pay, the features the position opens and the job description.

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

struct InvitePreview {
  QString storeName;
  QString positionName;
  QString departmentName;
  // Whole đồng (a fraction is dropped towards zero); none when the store has not set a rate.
  std::optional<qint64> salaryRate;
  QString salaryMode;  // "HOUR", "SHIFT", "DAY", "MONTH" or another word
  bool salaryFromPosition = false;
  QString jobDescription;
  QStringList effectivePermissions;

  // A body that is not an object, or a key of the wrong type ("role" and "expires_at" included,
  // which are read and not kept), fails with JsonFormatError.
  static InvitePreview fromJson(const nlohmann::json& json);

  friend bool operator==(const InvitePreview&, const InvitePreview&) = default;
};

}  // namespace corvel
