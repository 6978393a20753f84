#pragma once
// The Apple sign-in button: it reports an id token (with the name Apple gave, when it gave one) or
// a failure. It is offered only where the platform supports Apple sign-in; the desktop does not,
// so the view stays hidden and never reports anything.

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

namespace corvel {

struct AppleSignInButtonOptions {
  std::function<void(QString idToken, QString name)> onIdToken;
  std::function<void(std::exception_ptr failure)> onError;
};

// Whether this platform offers Apple sign-in: never on the desktop.
inline bool isAppleSignInSupported() { return false; }

class AppleSignInButton final : public QWidget {
  Q_OBJECT
 public:
  explicit AppleSignInButton(AppleSignInButtonOptions options, QWidget* parent = nullptr)
      : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("apple-sign-in-button"));
    setVisible(isAppleSignInSupported());
  }

  bool isBusy() const { return busy_; }
  const AppleSignInButtonOptions& options() const { return options_; }

 private:
  AppleSignInButtonOptions options_;
  bool busy_ = false;
};

}  // namespace corvel
