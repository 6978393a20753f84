#pragma once
// The clock-in as a button starts it: the disclosure before the system's location prompt, the
// request through the attendance controller, and the dialogs of its outcome, with the recovery
// when an old shift is still open. Dialogs after a wait go on the window taken at the start, and
// only while it still exists.

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_status.h"
#include "app/services/location_service.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

namespace platform {
class ProviderContainer;
}

// Gives the view to show a dialog over, or null.
using DialogContext = std::function<QWidget*()>;

// The disclosure of what the location is used for; true only for Continue. False at once when the
// context gives no view.
[[nodiscard]] QCoro::Task<bool> showLocationDisclosure(DialogContext context, LocationPurpose purpose);

// The explanation of a clock-in without coordinates in the flagged dialog; empty for none.
TextPair flaggedClockInExplanation(LocationFailure failure);

// The clock-in started from `context` (the tapped control). Ends when its last dialog is closed.
[[nodiscard]] QCoro::Task<> performClockIn(QWidget* context, platform::ProviderContainer& container);

// The server flagged the clock-in: the sentence, why no position went with it, and the settings
// page that helps where one does.
[[nodiscard]] QCoro::Task<> showFlaggedClockInDialog(QPointer<QWidget> root, std::shared_ptr<LocationService> location,
                                                     std::optional<LocationResult> result);

// The server refused the clock-in because a shift is still open: on confirmation, ends it and
// clocks in again.
[[nodiscard]] QCoro::Task<> endOpenShiftThenClockIn(QPointer<QWidget> root, platform::ProviderContainer& container,
                                                    std::shared_ptr<LocationService> location);

// The clock-out of the banner, the strip and the gate's button: asks first, then tells the worked
// minutes or why it failed. Ends when its last dialog is closed.
[[nodiscard]] QCoro::Task<> clockOutWithConfirm(QWidget* context, platform::ProviderContainer& container);

// The clock-out of the shift card: asks on the card, then ends the shift. Says nothing when it
// worked (the card turns to "Not clocked in"); tells why it failed while the window still exists.
[[nodiscard]] QCoro::Task<> endShiftFromCard(QWidget* card, platform::ProviderContainer& container);

}  // namespace corvel
