/*
 * Fills an InvitePreview key by key through one JsonReader; a key of the wrong type throws, so no
 * half-filled value is returned.
 */
#include "app/auth/invite_preview.h"

#include "app/core/json/json_reader.h"

namespace corvel {

InvitePreview InvitePreview::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("InvitePreview"));
  InvitePreview preview;
  preview.storeName = in.text("store_name");
  preview.positionName = in.text("position_name");
  preview.departmentName = in.text("department_name");
  // Reading only a key that was found keeps "no rate" apart from a rate of 0.
  if (in.find("salary_rate")) preview.salaryRate = in.truncatedInteger("salary_rate");
  preview.salaryMode = in.text("salary_mode");
  preview.salaryFromPosition = in.boolean("salary_from_position");
  preview.jobDescription = in.text("job_description");
  preview.effectivePermissions = in.texts("effective_permissions");
  (void)in.optionalText("role");
  (void)in.tolerantDateTime("expires_at");
  return preview;
}

}  // namespace corvel
