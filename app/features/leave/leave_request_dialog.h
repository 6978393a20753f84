#pragma once
// The request form of the leave screen: the state of one opening, the dialog with the type, the
// two days and the reason, its date field and picker, and the flow that opens it.

#include "app/core/net/idempotency_key.h"
#include "app/features/leave/leave_request.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace corvel {

class AppTextField;
class LeaveController;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;
template <typename T>
class AppDropdown;

namespace platform {
class ProviderContainer;
}

// One opening of the form; dropped when its dialog has closed.
struct LeaveRequestDraft {
  QList<LeaveType> types;  // never empty
  QList<LeaveBalance> balances;
  QString selectedTypeId;
  QDateTime from;
  QDateTime to;
  QString reason;
  IdempotencyKey key;
  bool submitting = false;
  bool attempted = false;

  // The type of the selected id, else the first.
  const LeaveType& selectedType() const;
};

// The same month and day `years` away; 29 February becomes 1 March in a year without it.
QDate sameDayYearsAway(const QDate& day, int years);

struct LeaveDateRange {
  QDate first;
  QDate last;
  QDate initial;
  friend bool operator==(const LeaveDateRange&, const LeaveDateRange&) = default;
};

// What the picker offers: from the earliest date (else a year back) to a year ahead (never before
// the first), opened on the current date moved inside.
LeaveDateRange leaveDatePickerRange(const QDate& today, const std::optional<QDate>& earliest, const QDate& current);

// The standard date picker over the range; the date picked, none when dismissed.
[[nodiscard]] QCoro::Task<std::optional<QDate>> pickLeaveDate(QWidget* context, LeaveDateRange range);

// A labelled day "dd/MM/yyyy" in a 44-high box; a tap opens the picker.
class LeaveDateField final : public QWidget {
  Q_OBJECT
 public:
  using Changed = std::function<void(const QDateTime&)>;

  LeaveDateField(const QString& label, QWidget* parent);

  void setDate(const QDateTime& date, std::optional<QDate> earliest);
  void setOnChanged(Changed changed) { changed_ = std::move(changed); }
  void setToday(std::function<QDate()> today) { today_ = std::move(today); }
  QString shownText() const;

 private:
  [[nodiscard]] QCoro::Task<> pick();

  PlainLabel* label_;
  PressableInkTile* box_;
  QLabel* value_;
  QDateTime date_;
  std::optional<QDate> earliest_;
  Changed changed_;
  std::function<QDate()> today_;
};

class LeaveRequestDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 368;
  static constexpr int maxHeight = 756;

  LeaveRequestDialog(ModalRoute* route, std::shared_ptr<LeaveRequestDraft> draft,
                     platform::ProviderContainer& container, QWidget* parent = nullptr);

  const LeaveRequestDraft& draft() const { return *draft_; }
  void pickFrom(const QDateTime& from);
  void pickTo(const QDateTime& to);
  // Sends the draft; closes with true on success, else stays open with its values.
  [[nodiscard]] QCoro::Task<> submitLeaveRequest();

 private:
  void refresh();
  // The balances into the draft as they arrive and change: the form may open before they have.
  void followBalances();

  ModalRoute* route_;
  std::shared_ptr<LeaveRequestDraft> draft_;
  std::shared_ptr<LeaveController> controller_;
  AppDropdown<QString>* type_;
  LeaveDateField* from_;
  LeaveDateField* to_;
  AppTextField* reason_;
  QWidget* balanceBox_;
  PlainLabel* balanceLine_;
  SecondaryButton* cancel_;
  PrimaryButton* submit_;
  platform::Consumer consumer_;  // last: destroyed first
};

// The text of the balance line under the form's fields.
QString leaveBalanceLineText(const LeaveBalance& balance, bool vietnamese);

// Fetches the types, then shows the form; both lists reload after any attempted submission.
// Completes when the form and its result are closed.
// The control that opened it (when given) is disabled until the form has closed: one form at a time.
[[nodiscard]] QCoro::Task<> openLeaveRequestForm(QWidget* screen, platform::ProviderContainer& container,
                                                 QWidget* control = nullptr);

}  // namespace corvel
