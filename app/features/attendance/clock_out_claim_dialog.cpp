/*
 * Lets a staff member enter the real leaving time of a shift the system closed.
 * openClockOutClaimDialog shows the dialog on a modal route; sendClockOutClaim parses the typed
 * time, sends it through the controller, and either pops the route with a toast or stays open with
 * an error. busy_ and errorText_ hold the dialog's state, and refresh() carries them to the
 * widgets, so it has to follow each change of them.
 */
#include "app/features/attendance/clock_out_claim_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/attendance/clock_out_claim_controller.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <array>
#include <utility>

namespace corvel {
namespace {

constexpr TextPair claimTitle{"Khai giờ ra", "Set leaving time"};
constexpr TextPair currentlyRecorded{"Máy đang ghi ", "Currently recorded "};
constexpr TextPair timeLabel{"Giờ ra thật (HH:MM)", "Actual leaving time (HH:MM)"};
constexpr TextPair reasonLabel{"Lý do (không bắt buộc)", "Reason (optional)"};
constexpr TextPair claimCancelText{"Huỷ", "Cancel"};
constexpr TextPair sendText{"Gửi cho quản lý", "Send to manager"};
constexpr TextPair invalidTime{"Giờ không hợp lệ — nhập dạng 23:30.", "Invalid time — use the 23:30 format."};
constexpr TextPair claimSent{"Đã gửi. Quản lý sẽ duyệt giờ ra của bạn.",
                             "Sent. Your manager will review the leaving time."};

struct ClaimCodeText {
  const char* code;
  TextPair text;
};

// Texts for refusals by code. claimErrorMessage uses the first entry whose code matches, and a
// code not listed here falls back to the general message.
constexpr std::array<ClaimCodeText, 8> claimCodeTexts{{
    {"ATTENDANCE_CLAIM_BEFORE_START",
     {"Giờ ra phải sau giờ bạn vào ca.", "The leaving time must be after you clocked in."}},
    {"ATTENDANCE_CLAIM_IN_FUTURE", {"Giờ ra không thể ở tương lai.", "The leaving time cannot be in the future."}},
    {"ATTENDANCE_CLAIM_TOO_LONG",
     {"Ca dài quá 24 giờ — có phải bạn chọn nhầm ngày không?",
      "That shift is over 24 hours — did you pick the wrong day?"}},
    {"ATTENDANCE_CLAIM_NO_RECORD",
     {"Không tìm thấy ca này trong lịch sử chấm công của bạn.", "That shift is not in your attendance history."}},
    {"ATTENDANCE_CLAIM_NOT_AUTO_CLOSED",
     {"Ca này bạn đã tự bấm \"Hết ca\", không có giờ nào cần khai lại.",
      "You clocked out of this shift yourself; there is nothing to re-enter."}},
    {"ATTENDANCE_CLAIM_DECIDED",
     {"Quản lý đã xử lý lời khai của ca này rồi. Trao đổi trực tiếp nếu vẫn chưa đúng.",
      "Your manager already handled this claim. Talk to them if it is still wrong."}},
    {"ATTENDANCE_CLAIM_CLOSED", {"Ca này không khai lại giờ ra được nữa.", "This shift can no longer be re-entered."}},
    {"ATTENDANCE_CLAIM_NOT_PENDING",
     {"Lời khai này không còn chờ duyệt — có thể người khác vừa xử lý xong.",
      "This claim is no longer pending — someone may have just handled it."}},
}};

// A whole number from 0 to `highest`, or nothing: with 23 as the limit "7" gives 7, while "24",
// "-1" and "7a" give nothing.
std::optional<int> claimNumber(const QString& text, int highest) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 0 || value > highest) return std::nullopt;
  return value;
}

}  // namespace

// Needs exactly two parts around one colon: "7:5" is read as 07:05, while "2330" and "23:30:00"
// are refused. A time in the future or a very long shift is not caught here; the table above has
// texts for the server's refusal of those.
std::optional<QDateTime> parseClaimTime(const QString& text, const AutoClosedShift& item) {
  const QStringList parts = text.trimmed().split(QLatin1Char(':'));
  if (parts.size() != 2) return std::nullopt;
  const std::optional<int> hour = claimNumber(parts.at(0), 23);
  const std::optional<int> minute = claimNumber(parts.at(1), 59);
  if (!hour || !minute) return std::nullopt;
  const QDateTime claimed(item.guessedClockOutAt.toLocalTime().date(), QTime(*hour, *minute));
  // Only a time of day is typed, so the day comes from the guessed clock-out, and a result before
  // the clock-in moves to the next day. With a clock-in at 18:00 and a guess of 23:00 that
  // evening, "22:15" stays on that day, while "01:30" would fall before 18:00 and becomes 01:30
  // the day after.
  if (claimed < item.clockInAt) return claimed.addSecs(86400);
  return claimed;
}

QString claimErrorMessage(std::exception_ptr failure, const AppLocalizations& l10n) {
  std::optional<QString> code;
  try {
    // An exception_ptr can only be inspected by throwing it again. A null one throws nothing, and
    // something other than a std::exception has no code; both leave `code` empty and go to the
    // general message.
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    code = errorCodeOf(error);
  } catch (...) {
  }
  if (code) {
    for (const ClaimCodeText& entry : claimCodeTexts) {
      if (*code == QLatin1String(entry.code)) return l10n.text(entry.text);
    }
  }
  return errorMessage(failure, l10n);
}

// Leaves out a part that is zero: 45 gives "45m", 120 gives "2h" and 125 gives "2h 5m", or "2h 5p"
// in Vietnamese. Negative input counts as 0 and gives "0m".
QString formatWorkedMinutes(qint64 minutes, const AppLocalizations& l10n) {
  const qint64 total = std::max<qint64>(minutes, 0);
  const qint64 hours = total / 60;
  const qint64 rest = total % 60;
  const QString minuteUnit = l10n.isVietnamese() ? QStringLiteral("p") : QStringLiteral("m");
  if (hours == 0) return QString::number(rest) + minuteUnit;
  if (rest == 0) return QString::number(hours) + QLatin1Char('h');
  return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + minuteUnit;
}

ClockOutClaimDialog::ClockOutClaimDialog(ModalRoute* route, AutoClosedShift item,
                                         std::shared_ptr<ClockOutClaimController> controller, QWidget* parent)
    : AppDialog(parent), route_(route), item_(std::move(item)), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("clockout-claim-dialog"));
  const AppLocalizations& l10n = l10nOf(parent ? parent : this);
  setTitle(l10n.text(claimTitle));
  setConstraints(confirmMaxWidth, confirmMaxHeight);

  auto* content = new QWidget;
  auto* column = makeColumn(content, 12);
  const QString guessed = item_.guessedClockOutAt.toLocalTime().toString(QStringLiteral("HH:mm"));
  auto* recorded = new PlainLabel(
      l10n.text(currentlyRecorded) + guessed + QStringLiteral(" · ") + formatWorkedMinutes(item_.minutesWorked, l10n),
      appFont(14), palette::mutedText, content);
  recorded->setObjectName(QStringLiteral("clockout-claim-recorded"));
  recorded->setWordWrap(true);
  column->addWidget(recorded);

  time_ = new AppTextField(content);
  time_->setObjectName(QStringLiteral("clockout-claim-time"));
  time_->setLabel(l10n.text(timeLabel));
  // The field starts with the recorded time in the form that parseClaimTime accepts, so only the
  // digits that differ need editing.
  time_->setText(guessed);
  // The hints only steer an on-screen keyboard; what is typed is still checked on sending.
  if (time_->lineEdit()) time_->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhTime);
  column->addWidget(time_);

  reason_ = new AppTextField(content);
  reason_->setObjectName(QStringLiteral("clockout-claim-reason"));
  reason_->setLabel(l10n.text(reasonLabel));
  column->addWidget(reason_);

  error_ = new PlainLabel({}, appFont(13), palette::dangerText, content);
  error_->setObjectName(QStringLiteral("clockout-claim-error"));
  error_->setWordWrap(true);
  column->addWidget(error_);
  setContent(content);

  cancel_ = new SecondaryButton(l10n.text(claimCancelText));
  cancel_->setObjectName(QStringLiteral("clockout-claim-cancel"));
  cancel_->setOnPressed([this] {
    // Cancel does nothing while a claim is on its way, so that its outcome can still be shown
    // here.
    if (!busy_ && route_) route_->pop(false);
  });
  submit_ = new PrimaryButton(l10n.text(sendText));
  submit_->setObjectName(QStringLiteral("clockout-claim-submit"));
  submit_->setOnPressed([this] { platform::spawn(sendClockOutClaim(), QStringLiteral("[cham-cong] ")); });
  setActions({cancel_, submit_});
  setPrimaryAction(submit_);
  // Sets the starting state: no error line, both buttons enabled.
  refresh();
}

void ClockOutClaimDialog::refresh() {
  error_->setVisible(errorText_.has_value());
  error_->setText(errorText_.value_or(QString()));
  cancel_->setEnabled(!busy_);
  submit_->setEnabled(!busy_);
  setBusy(busy_);
}

QCoro::Task<> ClockOutClaimDialog::sendClockOutClaim() {
  // The buttons are disabled while busy; this also stops a second claim that arrives by another
  // way, such as a press already queued.
  if (busy_) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  const std::optional<QDateTime> claimed = parseClaimTime(time_->text(), item_);
  if (!claimed) {
    // A time that cannot be read sends no request; the dialog stays open with what was typed.
    errorText_ = l10n.text(invalidTime);
    refresh();
    co_return;
  }
  // The dialog may be destroyed during the request, so `self` is checked after the wait before any
  // member is touched.
  const QPointer<ClockOutClaimDialog> self(this);
  busy_ = true;
  errorText_.reset();
  refresh();
  // Held by the coroutine itself, so the controller outlives the dialog if that goes first.
  const std::shared_ptr<ClockOutClaimController> controller = controller_;
  const platform::Attempted<void> sent =
      co_await platform::attempt(controller->submitClockOutClaim(item_.id, *claimed, reason_->text()));
  if (sent) {
    // The claim went through, but the dialog is gone or already closing: there is nothing left to
    // pop, and no toast is shown.
    if (!self || (route_ && route_->isClosing())) co_return;
    // The window and the text are taken before the pop, because the dialog may not outlast it; the
    // toast then needs nothing from the dialog.
    const QPointer<QWidget> window(this->window());
    const QString sent = l10n.text(claimSent);
    if (route_) route_->pop(true);
    if (window) showToast(window, sent, true);
    co_return;
  }
  if (!self) co_return;
  // Enables the buttons again so that the claim can be corrected and resent; both fields keep
  // their text.
  busy_ = false;
  errorText_ = claimErrorMessage(sent.failure(), l10n);
  refresh();
}

namespace {

QWidget* buildClockOutClaimDialog(ModalRoute* route, const AutoClosedShift& item,
                                  const std::shared_ptr<ClockOutClaimController>& controller) {
  // The route serves both as the handle that closes the dialog and as its parent.
  return new ClockOutClaimDialog(route, item, controller, route);
}

}  // namespace

QCoro::Task<> openClockOutClaimDialog(QWidget* context, platform::ProviderContainer& container, AutoClosedShift item) {
  const std::shared_ptr<ClockOutClaimController> controller = container.read(clockOutClaimControllerProvider);
  // The builder owns copies of the shift and the controller, so it does not depend on the locals
  // of this coroutine.
  ModalBuilder builder = [item, controller](ModalRoute* route) {
    return buildClockOutClaimDialog(route, item, controller);
  };
  // Waits until the dialog closes and drops its answer: after a successful claim the controller
  // has already refreshed the status and history, and a cancel changes nothing.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  (void)co_await std::move(pending);
}

}  // namespace corvel
