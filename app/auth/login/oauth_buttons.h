#pragma once
// The Google (and Apple) sign-in buttons under a sign-in form, with the "or" divider above them.
// The Google button runs the desktop Google sign-in (app/auth/google/google_desktop_sign_in.h); it
// is offered only when the service gives a desktop client id. While a sign-in runs, and until
// onIdToken's task ends, the component is busy and its Google button disabled.

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "platform/reactive/consumer.h"

class QLabel;
class QVBoxLayout;

namespace corvel {

class GoogleNativeButton;
class GoogleRoundButton;
class ModalRoute;

struct OAuthButtonsOptions {
  bool roundStyle = false;  // round buttons in a row instead of the full-width Google button
  bool enabled = true;
  bool showDivider = true;                                  // the "or" divider
  std::function<QCoro::Task<>(QString idToken)> onIdToken;  // awaited; busy until it ends
  std::function<void(std::exception_ptr failure)> onError;
  std::function<QWidget*(QWidget* parent)> extraRoundButton;  // round style only (Apple button)
  QString key;                                                // optional element key (objectName)
};

class OAuthButtons final : public QWidget {
  Q_OBJECT
 public:
  explicit OAuthButtons(OAuthButtonsOptions options, QWidget* parent = nullptr);
  ~OAuthButtons() override;

  const OAuthButtonsOptions& options() const { return options_; }
  void setButtonsEnabled(bool enabled);
  void setShowDivider(bool show);

  std::optional<QString> clientId() const { return clientId_; }
  bool isBusy() const { return busy_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  [[nodiscard]] QCoro::Task<> loadDesktopClientId();
  [[nodiscard]] QCoro::Task<> startDesktopGoogleSignIn();
  void startSignIn();
  void updateView();
  void retranslate();

  OAuthButtonsOptions options_;
  std::optional<QString> clientId_;
  bool busy_ = false;
  QVBoxLayout* column_;
  QWidget* divider_;
  QLabel* dividerWord_;
  GoogleNativeButton* nativeButton_ = nullptr;
  QWidget* roundRow_ = nullptr;
  GoogleRoundButton* roundButton_ = nullptr;
  QWidget* extraButton_ = nullptr;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
