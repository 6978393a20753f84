#pragma once
// Where every screen test starts: the stand-in service, a session that is signed in (as the
// stand-in's demo staff member, with tokens the stand-in issued) or signed out, and a window that
// carries the provider and localization scopes and shows the app's real router with animations
// off. The helpers find widgets by element key, click and type as a user does, and read the
// location.
//
//   ScreenFixture app;                      // signed in, every permission, 1280 × 800, Vietnamese
//   QVERIFY(app.click(QStringLiteral("nav-/orders")));
//   QCOMPARE(app.location(), QStringLiteral("/orders"));
//
// The session state is set as the session controller leaves it after a sign-in; requests that
// the screen makes through ApiClient carry the access token and reach the stand-in.

#include "app/auth/staff.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/stand_in.h"

#include <QLocale>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace corvel {
class TokenStore;
namespace platform {
class Router;
}
}  // namespace corvel

namespace corvel::test {

inline const PermissionSet everyPermission{"orders", "tables",   "payments",       "kitchen",         "inventory",
                                           "menu",   "delivery", "orders.history", "store.open_close"};

// Sets the session as the session controller does after a sign-in: the staff member first, then
// the permissions and the status.
void setSignedInState(platform::ProviderContainer& container, const Staff& staff, const PermissionSet& permissions);
// As after a sign-out: no staff member, no permissions, unauthenticated.
void setSignedOutState(platform::ProviderContainer& container);

struct ScreenOptions {
  bool signedIn = true;
  PermissionSet permissions = everyPermission;
  // false: the staff member has no store yet.
  bool withStore = true;
  QSize size{1280, 800};
  QLocale locale{QLocale::Vietnamese};
  // More overrides for the container (fakes of the test's own).
  std::vector<platform::Override> overrides;
};

class ScreenFixture {
 public:
  explicit ScreenFixture(ScreenOptions options = {});
  ~ScreenFixture();
  ScreenFixture(const ScreenFixture&) = delete;
  ScreenFixture& operator=(const ScreenFixture&) = delete;

  // Signs in as the stand-in's demo staff member: fresh tokens into the token store, then the
  // session state.
  void signIn(const PermissionSet& permissions = everyPermission, bool withStore = true);
  // Forgets the tokens and signs out.
  void signOut();
  // The staff member signed in as; none when signed out.
  std::optional<Staff> staff() const { return staff_; }
  QString accessToken() const { return accessToken_; }

  QString location() const;
  // The page on top and its element key.
  QWidget* topPage() const;
  QString topPageKey() const;
  // Replaces the stack, as a link does.
  void go(const QString& location);
  // Lays a page on top and forgets what it hands back.
  void push(const QString& location);

  // The widget of that element key in the window (dialogs included); null when there is none.
  template <typename T = QWidget>
  T* find(const QString& key) const {
    return window->findChild<T*>(key);
  }
  // Clicks the middle of the visible widget of that key and lets the events run. False, with a
  // warning that says why, when there is no such widget or it is hidden.
  [[nodiscard]] bool click(const QString& key);
  // Types into the line edit of that key, or the one inside the widget of that key (the kit's text
  // fields; a multi-line field's text edit when it has no line edit), replacing its text. False,
  // with a warning, when there is none.
  [[nodiscard]] bool type(const QString& key, const QString& text);
  // Lets posted events and zero-time work run.
  void settle();
  void resize(const QSize& size);

  StandIn standIn;
  // The platform services the providers reach (platformRegistryProvider).
  FakePlatform platform;
  platform::InMemorySecureStore secureStore;
  platform::InMemoryPreferences preferences;
  std::shared_ptr<TokenStore> tokens;
  std::unique_ptr<platform::ProviderContainer> container;
  std::unique_ptr<QWidget> window;
  std::shared_ptr<platform::Router> router;

 private:
  QWidget* visible(const QString& key) const;

  std::optional<Staff> staff_;
  QString accessToken_;
};

}  // namespace corvel::test
