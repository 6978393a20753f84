#pragma once
// The login screen's world for one test: the stand-in service over TLS, the session on the real
// ApiClient with in-memory stores, and a window (a localization scope) that shows a router whose
// first page is the login screen. The other routes are plain pages named "page:" + path.

#include "app/auth/login/login_screen.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/stand_in.h"

#include <QLocale>
#include <QWidget>
#include <memory>

namespace corvel::platform {
class Router;
}

namespace corvel::test {

class LoginFixture {
 public:
  // A remembered account or a biometric key record to find at start go into the stores first.
  LoginFixture();
  ~LoginFixture();

  // Builds the container (unless the test did) and opens "/login" in a window of that width.
  void open(int width = 390, const QLocale& locale = QLocale(QLocale::English));
  void resize(int width);

  template <typename T>
  T* find(const QString& name) const {
    return window->findChild<T*>(name);
  }
  LoginScreen* screen() const;
  QString location() const;
  platform::ProviderContainer& container() { return *session.container; }

  // Types into the two fields as a user does.
  void typeCredentials(const QString& email, const QString& password);

  StandIn standIn;
  SessionFixture session;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<platform::Router> router;
};

}  // namespace corvel::test
