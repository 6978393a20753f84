/*
 * Reads the four contact texts from a JSON value through a reader labelled with the type's name,
 * and returns them by value.
 */
#include "app/features/support/support_contact.h"

#include "app/core/json/json_reader.h"

namespace corvel {

SupportContact SupportContact::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("SupportContact"));
  SupportContact contact;
  contact.email = in.text("email");
  contact.phone = in.text("phone");
  contact.zalo = in.text("zalo");
  contact.hours = in.text("hours");
  return contact;
}

}  // namespace corvel
