#pragma once
// A scripted session for the interceptor tests: it counts what the interceptors ask of it and
// answers refreshes as the test says, one exchange shared by every caller that asks meanwhile.

#include "app/core/net/auth_session.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace corvel::test {

class FakeAuthSession : public QObject, public AuthSession {
  Q_OBJECT
 public:
  // State the interceptors read.
  qint64 generationValue = 1;
  bool staff = true;
  bool store = true;
  bool unauthenticated = false;
  bool signingOutValue = false;
  bool termsRequiredValue = false;
  std::optional<QString> accessToken;
  std::optional<QString> refreshToken;

  // Script of the refresh: the outcome, what happens to the session when it completes (a new
  // token, a new generation, …) and how long it takes.
  RefreshOutcome refreshOutcome{RefreshOutcome::Result::success, std::nullopt};
  std::function<void()> onRefreshed;
  std::chrono::milliseconds refreshTime{20};
  // The exchange in flight ends only once this many calls have joined it (for tests of callers
  // that fail side by side).
  int holdUntilCallers = 0;

  // Script of the profile refresh.
  bool profileFails = false;
  std::optional<bool> storeAfterProfile;  // the store flag after a successful profile refresh
  std::chrono::milliseconds profileTime{20};

  // What the interceptors did.
  int refreshCalls = 0;
  int exchanges = 0;
  int profileRefreshes = 0;
  QList<std::optional<QString>> signOutReasons;
  std::optional<QString> signOutReason;
  bool mustChangePassword = false;
  bool noStoreJoined = false;
  int termsRaised = 0;
  int socketStops = 0;

  qint64 generation() const override { return generationValue; }
  bool hasSignedInStaff() const override { return staff; }
  bool signedInStaffHasStore() const override { return staff && store; }
  bool isUnauthenticated() const override { return unauthenticated; }
  bool signingOut() const override { return signingOutValue; }
  bool termsRequired() const override { return termsRequiredValue; }

  // (co_return of a member would move out of it: QCoro moves from a non-const lvalue.)
  [[nodiscard]] QCoro::Task<std::optional<QString>> readAccessToken() override {
    std::optional<QString> token = accessToken;
    co_return token;
  }

  [[nodiscard]] QCoro::Task<std::optional<QString>> readRefreshToken() override {
    std::optional<QString> token = refreshToken;
    co_return token;
  }

  [[nodiscard]] QCoro::Task<RefreshOutcome> refreshOnce() override {
    ++refreshCalls;
    if (!inFlight_) {
      inFlight_ = true;
      ++exchanges;
    }
    if (!finishing_ && refreshCalls >= holdUntilCallers) {
      finishing_ = true;
      QTimer::singleShot(refreshTime, this, [this] {
        inFlight_ = false;
        finishing_ = false;
        if (onRefreshed) onRefreshed();
        Q_EMIT refreshed();
      });
    }
    co_await qCoro(this, &FakeAuthSession::refreshed);
    RefreshOutcome outcome = refreshOutcome;
    co_return outcome;
  }

  [[nodiscard]] QCoro::Task<> forceSignOut(std::optional<QString> reason) override {
    signOutReasons.append(reason);
    if (staff) ++generationValue;
    staff = false;
    unauthenticated = true;
    accessToken.reset();
    signOutReason = reason;
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
  }

  [[nodiscard]] QCoro::Task<> refreshProfile() override {
    ++profileRefreshes;
    co_await QCoro::sleepFor(profileTime);
    if (profileFails) throw std::runtime_error("GET /auth/me failed");
    if (storeAfterProfile) store = *storeAfterProfile;
  }

  void setMustChangePassword() override { mustChangePassword = true; }
  void setTermsRequired() override {
    termsRequiredValue = true;
    ++termsRaised;
  }
  void setNoStoreJoined() override { noStoreJoined = true; }
  void stopStoreSocket() override { ++socketStops; }

 Q_SIGNALS:
  void refreshed();

 private:
  bool inFlight_ = false;
  bool finishing_ = false;
};

}  // namespace corvel::test
