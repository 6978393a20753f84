#pragma once
// The ready-made dialogs: the result of an action (success or failure, with an optional retry)
// and the error dialog (a message and its details).

#include "app/core/l10n/app_localizations.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace corvel {

namespace dialog_texts {
inline constexpr TextPair success{"Thành công", "Success"};
inline constexpr TextPair successDefault{"Thao tác đã hoàn tất thành công.", "The action was completed successfully."};
inline constexpr TextPair failure{"Thất bại", "Failed"};
inline constexpr TextPair failureDefault{"Đã xảy ra lỗi. Vui lòng thử lại.", "Something went wrong. Please try again."};
inline constexpr TextPair continueLabel{"Tiếp tục", "Continue"};
inline constexpr TextPair close{"Đóng", "Close"};
inline constexpr TextPair tryAgain{"Thử lại", "Try again"};
}  // namespace dialog_texts

// The result of an action as an AppDialog at most 380 wide with no height limit. Its buttons close
// `route`; "Try again" closes it first and then runs the retry action.
class ResultDialog : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 380;

  ResultDialog(ModalRoute* route, bool success, std::optional<QString> message = std::nullopt,
               std::function<void()> retry = {}, QWidget* parent = nullptr);

  bool isSuccess() const { return success_; }

 private:
  bool success_;
};

// Opens a ResultDialog (a tap outside closes it too); completes when it closes.
[[nodiscard]] QCoro::Task<> showResultDialog(QWidget* context, bool success,
                                             std::optional<QString> message = std::nullopt,
                                             std::function<void()> retry = {});

// The error dialog's text: the message, and after a blank line the details when there are any.
QString errorDialogText(const QString& message, const QString& details);

// Opens the error dialog for the view `view` (not closed by a tap outside); completes when it
// closes. Call it while the view is shown.
[[nodiscard]] QCoro::Task<> showErrorDialog(QWidget* view, QString message, QString details);

}  // namespace corvel
