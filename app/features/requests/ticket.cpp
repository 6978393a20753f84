/*
 * Reads a Ticket from JSON and turns its category and status codes into what the screen shows. One
 * table holds the code, label and icon of each category; the list of codes and both lookups work
 * from it, so they cannot disagree. Statuses have no table but a chain of tests with a fallback.
 */
#include "app/features/requests/ticket.h"

#include "app/core/json/json_reader.h"
#include "app/features/requests/requests_texts.h"

#include <array>

namespace corvel {
namespace {

struct TicketCategoryRow {
  const char* code;
  TextPair label;
  const char* icon;
};

// The last row is also the fallback for unknown codes, so OTHER must stay at the end. The size 9
// is the number of rows and has to grow with them.
constexpr std::array<TicketCategoryRow, 9> ticketCategoryRows{{
    {"SUPPLY", requests_texts::categorySupply, "inventory_2"},
    {"EQUIPMENT", requests_texts::categoryEquipment, "settings"},
    {"FACILITY", requests_texts::categoryFacility, "storefront"},
    {"SHIFT", requests_texts::categoryShift, "calendar_month"},
    {"PAYROLL", requests_texts::categoryPayroll, "payments"},
    {"CUSTOMER", requests_texts::categoryCustomer, "group"},
    {"CASH", requests_texts::categoryCash, "payment"},
    {"SAFETY", requests_texts::categorySafety, "warning_amber_rounded"},
    {"OTHER", requests_texts::categoryOther, "sticky_note_2"},
}};

// The reference points into the static table, so it stays valid after the call.
const TicketCategoryRow& ticketCategoryRow(const QString& category) {
  for (const TicketCategoryRow& row : ticketCategoryRows) {
    if (category == QLatin1String(row.code)) return row;
  }
  return ticketCategoryRows.back();
}

std::optional<QDateTime> localTicketTime(const JsonReader& in, const char* key) {
  const std::optional<QDateTime> time = lenientDateTime(in, key);
  return time ? std::optional<QDateTime>(time->toLocalTime()) : std::nullopt;
}

}  // namespace

Ticket Ticket::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Ticket"));
  Ticket ticket;
  ticket.id = in.text("id");
  ticket.staffId = in.text("staff_id");
  ticket.staffName = in.text("staff_name");
  // The field's own default goes in as the fallback, so the struct's OTHER, and PENDING further
  // down, are not written a second time here.
  ticket.category = in.text("category", ticket.category);
  ticket.title = in.text("title");
  ticket.body = in.text("body");
  ticket.status = in.text("status", ticket.status);
  ticket.deciderName = in.text("decider_name");
  ticket.decisionNote = in.text("decision_note");
  ticket.decidedAt = localTicketTime(in, "decided_at");
  ticket.createdAt = localTicketTime(in, "created_at");
  return ticket;
}

QStringList ticketCategories() {
  QStringList codes;
  for (const TicketCategoryRow& row : ticketCategoryRows) codes << QString::fromLatin1(row.code);
  return codes;
}

QString ticketCategoryLabel(const QString& category, const AppLocalizations& texts) {
  return texts.text(ticketCategoryRow(category).label);
}

QString ticketCategoryIcon(const QString& category) { return QString::fromLatin1(ticketCategoryRow(category).icon); }

// A status of "ARCHIVED", say, would read as pending here while isPending is false for it, so the
// label alone does not tell whether a request can be withdrawn.
TicketStatusLabel ticketStatusLabel(const QString& status, const AppLocalizations& texts) {
  if (status == QLatin1String("APPROVED")) return {texts.text(requests_texts::statusApproved), ChipTone::success};
  if (status == QLatin1String("REJECTED")) return {texts.text(requests_texts::statusRejected), ChipTone::destructive};
  if (status == QLatin1String("CANCELLED")) return {texts.text(requests_texts::statusCancelled), ChipTone::neutral};
  return {texts.text(requests_texts::statusPending), ChipTone::warning};
}

}  // namespace corvel
