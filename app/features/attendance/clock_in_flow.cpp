/*
 * Runs clocking in and out as coroutines that ask in a dialog, call the AttendanceController and
 * report the outcome. A ClockDialogSpec describes each question, buildClockDialog turns it into
 * widgets, and showClockDialog awaits the pressed action's bool; no answer counts as a refusal.
 * performClockIn hands over to endOpenShiftThenClockIn when a shift is still open, and both finish
 * in showClockedIn. The controller returns a record or none, and after none its lastError supplies
 * the text. Windows can vanish while a flow is suspended, so they are held in QPointer and tested
 * before being used again.
 */
#include "app/features/attendance/clock_in_flow.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/today_shift_line.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/reactive/provider_container.h"

#include <QHBoxLayout>
#include <any>
#include <exception>

namespace corvel {
namespace {

constexpr int buttonHeight = 44;

constexpr TextPair disclosureTitle{"Corvel cần dùng vị trí của bạn", "Corvel needs to use your location"};
// Makes promises to the user about when the position is read and where it is sent. A change in
// that behaviour has to be matched here, in both languages.
constexpr TextPair disclosureStatement{
    "Toạ độ lúc bạn bấm chấm công được GỬI LÊN MÁY CHỦ Corvel và lưu cùng bản ghi ca làm, để quản lý đối chiếu. "
    "Ứng dụng chỉ lấy vị trí KHI BẠN THAO TÁC, không theo dõi nền liên tục.",
    "The coordinates taken when you tap clock-in are SENT TO Corvel's SERVER and stored with the shift record so "
    "your manager can verify it. The app only reads your location when you act, and does not continuously track you "
    "in the background."};
constexpr TextPair dontShare{"Không chia sẻ", "Don't share"};
constexpr TextPair continueText{"Tiếp tục", "Continue"};
constexpr TextPair couldNotClockIn{"Không vào ca được", "Could not clock in"};
constexpr TextPair clockedIn{"Đã vào ca", "Clocked in"};
constexpr TextPair flaggedSentence{
    "Đã vào ca, nhưng không xác minh được bạn đang ở quán. Ca này sẽ được đánh dấu để quản lý xem lại.",
    "Clocked in, but we could not verify you are at the shop. This shift is flagged for your manager to review."};
constexpr TextPair openSettings{"Mở cài đặt", "Open settings"};
constexpr TextPair closeText{"Đóng", "Close"};
constexpr TextPair stillInShift{
    "Bạn còn một ca chưa kết thúc. Phải hết ca cũ rồi mới vào ca mới — bấm nút dưới để làm cả hai.",
    "You still have an open shift. End it first, then start the new one — we can do both now."};
constexpr TextPair cancelText{"Huỷ", "Cancel"};
constexpr TextPair endThenStart{"Hết ca rồi vào ca mới", "End shift, then start new"};
constexpr TextPair couldNotClockOut{"Không kết thúc ca được", "Could not clock out"};
// Used when the clock-out worked and the clock-in after it failed. It differs from the ordinary
// failure text so that the user does not try to end a shift that is already closed.
constexpr TextPair endedNotStarted{
    "Ca cũ ĐÃ KẾT THÚC, nhưng ca mới chưa vào được. Bấm Vào ca lần nữa — đừng bấm Hết ca thêm một lần nữa.",
    "Your old shift has ENDED, but the new one did not start. Tap Start shift again — do not end the shift a second "
    "time."};

constexpr TextPair endShiftNow{"Kết thúc ca bây giờ?", "End your shift now?"};
constexpr TextPair endThisShift{"Kết thúc ca?", "End this shift?"};
constexpr TextPair endThisShiftText{"Giờ làm sẽ được ghi nhận và ca của bạn sẽ đóng lại.",
                                    "Your worked hours will be recorded and the shift will close."};
constexpr TextPair endShiftText{"Hết ca", "End shift"};
// QString::arg replaces %1 with the minutes, so both languages need the marker: 485 gives "Time
// worked: 485 minutes."
constexpr TextPair shiftEnded{"Đã kết thúc ca. Thời gian làm: %1 phút.", "Shift ended. Time worked: %1 minutes."};

// A button that closes `route` with `result`: the filled one for the last action.
PillButton* resultButton(ModalRoute* route, const QString& key, const QString& text, bool primary, bool result) {
  // The cast gives both branches one type; the conditional operator cannot find a common base of
  // two different button pointers by itself.
  PillButton* button = primary ? static_cast<PillButton*>(new PrimaryButton(text)) : new SecondaryButton(text);
  button->setObjectName(key);
  button->setButtonHeight(buttonHeight);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Guards against a press that arrives after the route has been destroyed.
  QPointer<ModalRoute> guard(route);
  button->setOnPressed([guard, result] {
    // The std::any must hold a bool, the type showClockDialog waits for.
    if (guard) guard->pop(std::any(result));
  });
  return button;
}

// The buttons arrive without a parent; adding them to the row's layout makes the row their owner.
// The equal stretch of 1 gives them equal widths.
QWidget* actionRow(const QList<PillButton*>& buttons) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(AppDialog::actionGap);
  for (PillButton* button : buttons) layout->addWidget(button, 1);
  return row;
}

// A dialog of the clock-in: its key, an optional title, its lines (the first one given a font
// of its own), and its actions.
struct ClockDialogSpec {
  // Names the dialog's widget and is the prefix of its parts: "-text" and "-note" are appended for
  // the labels.
  QString key;
  QString title;
  QString text;
  QString note;  // smaller and grey, below the text
  bool boldText = false;
  struct Action {
    QString key;
    QString text;
    // What the dialog answers when this action is pressed.
    bool result;
  };
  QList<Action> actions;  // the last one is the filled button
};

// The route becomes the dialog's parent, so it owns the whole widget tree. An empty title or note
// creates no widget, which avoids a blank line in the dialog.
QWidget* buildClockDialog(ModalRoute* route, const ClockDialogSpec& spec) {
  auto* dialog = new AppDialog;
  dialog->setObjectName(spec.key);
  dialog->setParent(route);
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  if (!spec.title.isEmpty()) dialog->setTitle(spec.title);
  auto* content = new QWidget;
  auto* column = makeColumn(content, 10);
  auto* text = new PlainLabel(spec.text, content);
  text->setObjectName(spec.key + QStringLiteral("-text"));
  text->setWordWrap(true);
  text->setFont(appFont(14, spec.boldText ? 700 : 500));
  column->addWidget(text);
  if (!spec.note.isEmpty()) {
    auto* note = new PlainLabel(spec.note, appFont(13), palette::mutedText, content);
    note->setObjectName(spec.key + QStringLiteral("-note"));
    column->addWidget(note);
  }
  dialog->setContent(content);
  QList<PillButton*> buttons;
  for (qsizetype i = 0; i < spec.actions.size(); ++i) {
    const ClockDialogSpec::Action& action = spec.actions[i];
    // The position decides the look: the last action is filled, and a single action is therefore
    // filled too. The order of the actions in a spec is thus part of its meaning.
    buttons.append(resultButton(route, action.key, action.text, i == spec.actions.size() - 1, action.result));
  }
  // The row is passed as one single action, so actionRow keeps control of how the buttons share
  // the width.
  dialog->setActions({actionRow(buttons)});
  return dialog;
}

// Not a coroutine itself; it passes on the task of showAppDialog. The builder holds its own copy
// of the spec, because this function's parameter ends with the call.
QCoro::Task<std::optional<bool>> showClockDialog(QWidget* context, ClockDialogSpec spec) {
  return showAppDialog<bool>(context, [spec](ModalRoute* route) { return buildClockDialog(route, spec); });
}

std::optional<QString> errorCodeOfFailure(const std::exception_ptr& failure) {
  // Rethrowing a null exception_ptr is undefined behaviour, so it is excluded first.
  if (!failure) return std::nullopt;
  try {
    // An exception_ptr can only be examined by rethrowing it. Anything not derived from
    // std::exception has no code and gives none.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return errorCodeOf(e);
  } catch (...) {
    return std::nullopt;
  }
}

// Without a failure the text is empty, and the error dialog is left with its first sentence.
QString failureText(const std::exception_ptr& failure, const AppLocalizations& l10n) {
  return failure ? errorMessage(failure, l10n) : QString();
}

// The flows call this at each use, so no reference to the controller is carried across a co_await.
AttendanceController& controllerOf(platform::ProviderContainer& container) {
  return container.notifier(attendanceControllerProvider);
}

// "Clocked in", or the flagged dialog for a flagged record.
QCoro::Task<> showClockedIn(QPointer<QWidget> root, platform::ProviderContainer& container,
                            std::shared_ptr<LocationService> location, ClockRecord record) {
  // `root` is not tested on this path because showFlaggedClockInDialog does that itself.
  // lastLocation belongs to the clock-in that has just finished, so it is read before anything
  // else can start another one.
  if (record.flagged) {
    co_await showFlaggedClockInDialog(root, location, controllerOf(container).lastLocation());
  } else if (root) {
    // The error dialog also serves as a plain message here, with an empty second text.
    co_await showErrorDialog(root, l10nOf(root).text(clockedIn), QString());
  }
}

}  // namespace

// Answers true only when Continue was pressed. An empty context function, a missing widget, the
// decline button and a dismissed dialog all give false, so sharing is never assumed.
QCoro::Task<bool> showLocationDisclosure(DialogContext context, LocationPurpose purpose) {
  QPointer<QWidget> view = context ? context() : nullptr;
  if (!view) co_return false;
  const AppLocalizations& l = l10nOf(view);
  ClockDialogSpec spec{.key = QStringLiteral("location-disclosure-dialog"),
                       .title = l.text(disclosureTitle),
                       .text = l.text(locationPurposeText(purpose)),
                       .note = l.text(disclosureStatement),
                       .boldText = true,
                       .actions = {{QStringLiteral("location-disclosure-decline"), l.text(dontShare), false},
                                   {QStringLiteral("location-disclosure-continue"), l.text(continueText), true}}};
  // The spec already holds its own strings, so nothing after this await depends on the view or on
  // `l`.
  const std::optional<bool> answer = co_await showClockDialog(view, std::move(spec));
  co_return answer.value_or(false);
}

// Gives the reason that follows the flagged sentence. With `none` both languages are empty and
// that sentence stands alone.
TextPair flaggedClockInExplanation(LocationFailure failure) {
  // There is no default branch, so compilers that check enum switches can point out a newly added
  // failure that has no text.
  switch (failure) {
    case LocationFailure::none: return {"", ""};
    case LocationFailure::serviceOff:
      return {
          "Định vị của máy đang tắt nên ca này chưa có bằng chứng vị trí. Bật định vị rồi vào ca lại thì lần sau "
          "không bị đánh dấu.",
          "Location is turned off on this device, so this shift has no location evidence. Turn it on and clock in "
          "again to avoid the flag next time."};
    case LocationFailure::denied:
      return {
          "Bạn chưa cho phép ứng dụng dùng vị trí nên ca này chưa có bằng chứng vị trí. Cho phép rồi vào ca lại "
          "thì lần sau không bị đánh dấu.",
          "You have not allowed this app to use your location, so this shift has no location evidence. Allow it "
          "and clock in again."};
    case LocationFailure::declinedDisclosure:
      return {
          "Bạn đã chọn không chia sẻ vị trí nên ca này chưa có bằng chứng vị trí. Ca vẫn được ghi, quản lý sẽ xem "
          "lại. Bấm chấm công lại nếu bạn đổi ý.",
          "You chose not to share your location, so this shift has no location evidence. The shift was still "
          "recorded and a manager will review it. Tap clock-in again if you change your mind."};
    case LocationFailure::deniedForever:
      return {"Quyền vị trí đang bị chặn cho ứng dụng này. Mở Cài đặt → Quyền → Vị trí và bật lên, sau đó vào ca lại.",
              "Location permission is blocked for this app. Open Settings → Permissions → Location, turn it on, then "
              "clock in again."};
    case LocationFailure::notConfigured:
      return {
          "Ứng dụng chưa được cấu hình để xin quyền vị trí. Đây là lỗi của ứng dụng, không phải do bạn — hãy báo "
          "quản lý để cập nhật bản mới.",
          "This app is not set up to request location permission. That is an app bug, not something you did — "
          "please ask your manager for an update."};
    // The text quotes 8 seconds, which is right only as long as the position lookup uses the same
    // limit.
    case LocationFailure::timeout:
      return {"Không bắt được định vị trong 8 giây (thường gặp khi ở trong nhà). Ca vẫn được ghi, quản lý sẽ xem lại.",
              "No GPS fix within 8 seconds (common indoors). The shift was still recorded and a manager will review "
              "it."};
    case LocationFailure::error:
      return {"Máy này không lấy được vị trí. Ca vẫn được ghi, quản lý sẽ xem lại.",
              "This device could not get a location. The shift was still recorded and a manager will review it."};
  }
  // Covers a value that matches no case; running off the end of the function would be undefined
  // behaviour.
  return {"", ""};
}

QCoro::Task<> showFlaggedClockInDialog(QPointer<QWidget> root, std::shared_ptr<LocationService> location,
                                       std::optional<LocationResult> result) {
  if (!root) co_return;
  // Without a lookup result the failure counts as `none`: no explanation and no settings button.
  const LocationFailure failure = result ? result->failure : LocationFailure::none;
  const AppLocalizations& l = l10nOf(root);
  ClockDialogSpec spec;
  spec.key = QStringLiteral("clock-in-flagged-dialog");
  spec.text = errorDialogText(l.text(flaggedSentence), l.text(flaggedClockInExplanation(failure)));
  // Settings are offered only for failures the user can change there. A timeout or a declined
  // disclosure, for example, gets just the Close button.
  const bool helps = failure == LocationFailure::serviceOff || failure == LocationFailure::denied ||
                     failure == LocationFailure::deniedForever;
  // Added before Close, so Close stays last and is the filled button in both variants.
  if (helps) spec.actions.append({QStringLiteral("clock-in-flagged-settings"), l.text(openSettings), true});
  spec.actions.append({QStringLiteral("clock-in-flagged-close"), l.text(closeText), false});
  const std::optional<bool> settings = co_await showClockDialog(root, std::move(spec));
  if (!settings.value_or(false)) co_return;
  // serviceOff concerns the whole device and opens the location settings; the two denied cases
  // concern this app's permission and open its own page. `root` is not needed any more, and the
  // shared_ptr has kept the service alive.
  if (failure == LocationFailure::serviceOff) {
    (void)location->openLocationSettingsPage();
  } else {
    (void)location->openAppSettingsPage();
  }
}

// Ends the old shift and starts the new one after a single confirmation. The order is fixed: the
// clock-in is sent only after clockOut has returned a record. `container` is held by reference and
// must outlive the flow.
QCoro::Task<> endOpenShiftThenClockIn(QPointer<QWidget> root, platform::ProviderContainer& container,
                                      std::shared_ptr<LocationService> location) {
  if (!root) co_return;
  const AppLocalizations& l = l10nOf(root);
  ClockDialogSpec spec;
  spec.key = QStringLiteral("clock-in-still-in-shift-dialog");
  spec.text = l.text(stillInShift);
  spec.actions = {{QStringLiteral("clock-in-end-then-start-cancel"), l.text(cancelText), false},
                  {QStringLiteral("clock-in-end-then-start"), l.text(endThenStart), true}};
  const std::optional<bool> confirmed = co_await showClockDialog(root, std::move(spec));
  if (!confirmed.value_or(false) || !root) co_return;
  const std::optional<ClockRecord> closed = co_await controllerOf(container).clockOut();
  if (!root) co_return;
  // Nothing was closed as far as the controller reports, so the ordinary clock-out failure is
  // shown and no clock-in is tried.
  if (!closed) {
    co_await showErrorDialog(root, l10nOf(root).text(couldNotClockOut),
                             failureText(controllerOf(container).lastError(), l10nOf(root)));
    co_return;
  }
  // A failure here, even another "still in shift" answer, is shown as an error; the flow does not
  // start over.
  const std::optional<ClockRecord> opened = co_await controllerOf(container).clockIn();
  if (!root) co_return;
  if (!opened) {
    co_await showErrorDialog(root, l10nOf(root).text(endedNotStarted),
                             failureText(controllerOf(container).lastError(), l10nOf(root)));
    co_return;
  }
  co_await showClockedIn(root, container, location, *opened);
}

QCoro::Task<> performClockIn(QWidget* context, platform::ProviderContainer& container) {
  if (!context) co_return;
  // Dialogs are attached to the top-level window, so they do not depend on the widget that started
  // the flow, which may be rebuilt in the meantime.
  QPointer<QWidget> root(context->window());
  const std::shared_ptr<LocationService> location = container.read(locationServiceProvider);
  const std::optional<ClockRecord> record = co_await controllerOf(container).clockIn();
  if (!root) co_return;
  if (!record) {
    // Kept in a local because it is needed twice, for the code and for the text; the exception_ptr
    // keeps the exception alive.
    const std::exception_ptr failure = controllerOf(container).lastError();
    // An empty optional is unequal to the text, so failures without a code take the ordinary error
    // path.
    if (errorCodeOfFailure(failure) == QStringLiteral("ATTENDANCE_STILL_IN_SHIFT")) {
      co_await endOpenShiftThenClockIn(root, container, location);
    } else {
      co_await showErrorDialog(root, l10nOf(root).text(couldNotClockIn), failureText(failure, l10nOf(root)));
    }
    co_return;
  }
  co_await showClockedIn(root, container, location, *record);
}

// Reports both outcomes, the minutes worked on success and the error otherwise.
QCoro::Task<> clockOutWithConfirm(QWidget* context, platform::ProviderContainer& container) {
  if (!context) co_return;
  QPointer<QWidget> root(context->window());
  const AppLocalizations& l = l10nOf(root);
  ClockDialogSpec spec;
  spec.key = QStringLiteral("clock-out-confirm-dialog");
  spec.text = l.text(endShiftNow);
  spec.actions = {{QStringLiteral("clock-out-confirm-cancel"), l.text(cancelText), false},
                  {QStringLiteral("clock-out-confirm"), l.text(shift_card_texts::clockOut), true}};
  const std::optional<bool> confirmed = co_await showClockDialog(root, std::move(spec));
  // Cancel, a dismissed dialog and a vanished window all stop here, before anything is sent.
  if (!confirmed.value_or(false) || !root) co_return;
  const std::optional<ClockRecord> record = co_await controllerOf(container).clockOut();
  if (!root) co_return;
  if (record) {
    co_await showErrorDialog(root, l10nOf(root).text(shiftEnded).arg(record->minutesWorked), QString());
  } else {
    co_await showErrorDialog(root, l10nOf(root).text(couldNotClockOut),
                             failureText(controllerOf(container).lastError(), l10nOf(root)));
  }
}

// Like clockOutWithConfirm, but a success is silent and only a failure opens another dialog.
QCoro::Task<> endShiftFromCard(QWidget* card, platform::ProviderContainer& container) {
  if (!card) co_return;
  // The question is shown over the card and a failure over its window, since the card may
  // disappear once the shift has ended.
  QPointer<QWidget> root(card->window());
  const AppLocalizations& l = l10nOf(card);
  ClockDialogSpec spec;
  spec.key = QStringLiteral("end-shift-confirm-dialog");
  spec.title = l.text(endThisShift);
  spec.text = l.text(endThisShiftText);
  spec.actions = {{QStringLiteral("end-shift-confirm-cancel"), l.text(cancelText), false},
                  {QStringLiteral("end-shift-confirm"), l.text(endShiftText), true}};
  const std::optional<bool> confirmed = co_await showClockDialog(card, std::move(spec));
  // `root` is not tested here: a confirmed clock-out is carried out even if the window has gone,
  // and the window matters only for showing an error.
  if (!confirmed.value_or(false)) co_return;
  const std::optional<ClockRecord> record = co_await controllerOf(container).clockOut();
  if (record || !root) co_return;
  co_await showErrorDialog(root, l10nOf(root).text(couldNotClockOut),
                           failureText(controllerOf(container).lastError(), l10nOf(root)));
}

}  // namespace corvel
