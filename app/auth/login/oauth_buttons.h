#pragma once
// The Google (and Apple) sign-in buttons under a sign-in form. The desktop's Google flow is not
// built yet: the view keeps its place in the form and shows nothing.

#include <QWidget>
#include <exception>
#include <functional>

namespace corvel {

struct OAuthButtonsOptions {
  bool roundButtons = false;  // the round-button mode of the login screen
  bool showApple = true;
  bool showDivider = true;  // the "or" divider above the buttons
  std::function<void(QString idToken)> onGoogleIdToken;
  std::function<void(std::exception_ptr failure)> onError;
};

class OAuthButtons final : public QWidget {
  Q_OBJECT
 public:
  explicit OAuthButtons(OAuthButtonsOptions options, QWidget* parent = nullptr);

  const OAuthButtonsOptions& options() const { return options_; }
  void setShowDivider(bool show) { options_.showDivider = show; }

 private:
  OAuthButtonsOptions options_;
};

}  // namespace corvel
