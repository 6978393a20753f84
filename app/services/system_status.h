#pragma once
// The service's system notices and its system-wide pause of new orders, as the banner above every
// page shows them. The notices are cached in the preferences store so that they show at once after
// a restart; the user can hide a notice. The state is refreshed on start, every 5 minutes, when the
// app comes back to the front and on every sign-in or sign-out. Signed-out users get the public
// status only. The root drives the notifier through setSignedIn and start, which are virtual so
// that tests can put a recording stand-in in.

#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

class AppResumedSource;

struct SystemNotice {
  QString id;
  QString type;  // "BAO_TRI", "SU_CO", "TINH_NANG_MOI", "CHINH_SACH", "MEO"; any other is news
  QString title;
  QString content;
  QDateTime startsAt;
  std::optional<QDateTime> expectedEnd;
  qint64 version = 0;
  QString detailUrl;  // empty unless it is a page of the maker's site

  // None for an item that is no valid notice. A detail link that is not a page of `siteUrl` is
  // left out.
  static std::optional<SystemNotice> fromJson(const nlohmann::json& json, const QUrl& siteUrl);
  // The same eight keys, the times in UTC, no end as null.
  nlohmann::json toJson() const;

  friend bool operator==(const SystemNotice&, const SystemNotice&) = default;
};

// The valid notices of a list, in order; none when `json` is no list.
QList<SystemNotice> parseSystemNotices(const nlohmann::json& json, const QUrl& siteUrl);

// Whether `link` is a page of the site: an absolute URL with the site's scheme, port and host
// (any case) whose path starts with the site's path.
bool isSiteLink(const QString& link, const QUrl& siteUrl);

// Maintenance and incidents: the public notices.
bool isUrgentNotice(const SystemNotice& notice);
bool hasStarted(const SystemNotice& notice, const QDateTime& at);
bool hasExpired(const SystemNotice& notice, const QDateTime& at);
// "id:version:started": hiding an upcoming notice hides it until it starts; a new version shows.
QString noticeHideKey(const SystemNotice& notice, const QDateTime& at);
// 0 started and urgent, 1 started, 2 upcoming and urgent, 3 upcoming.
int noticeRank(const SystemNotice& notice, const QDateTime& at);

struct OrderingPause {
  QString reason;  // trimmed
  std::optional<QDateTime> reopenAt;
  std::optional<QDateTime> since;

  // A pause only when "paused" is exactly true.
  static std::optional<OrderingPause> fromJson(const nlohmann::json& json);

  friend bool operator==(const OrderingPause&, const OrderingPause&) = default;
};

struct SystemStatus {
  QList<SystemNotice> notices;
  std::chrono::milliseconds clockOffset{0};  // the server's time minus the local time
  QSet<QString> hiddenKeys;
  std::optional<OrderingPause> orderingPause;

  friend bool operator==(const SystemStatus&, const SystemStatus&) = default;
};

// The app clock moved by the state's clock offset.
QDateTime serverNow(const SystemStatus& status);
// The notices not expired and not hidden at `at`, by rank, then earliest start first.
QList<SystemNotice> visibleNotices(const SystemStatus& status, const QDateTime& at);

inline constexpr char systemStatusCacheKey[] = "corvel_system_status";
inline constexpr char systemStatusHiddenKey[] = "corvel_system_status_hidden";
inline constexpr std::chrono::milliseconds systemStatusCacheLifetime{1'209'600'000};  // 14 days
inline constexpr std::chrono::milliseconds systemStatusPollPeriod{300'000};

struct SystemStatusCache {
  QList<SystemNotice> notices;
  std::chrono::milliseconds clockOffset{0};
};

// The cache text as saved at `savedAt`.
QString systemStatusCacheText(const QList<SystemNotice>& notices, std::chrono::milliseconds clockOffset,
                              const QDateTime& savedAt);
// The cache, when the text holds one saved at most 14 days before `now` (or later than now).
std::optional<SystemStatusCache> parseSystemStatusCache(const QString& text, const QDateTime& now, const QUrl& siteUrl);

// What the notifier fetches with: the reply body of one GET.
using SystemStatusFetcher = std::function<QCoro::Task<nlohmann::json>()>;
// GET "/system/status", the public status.
extern const platform::Provider<SystemStatusFetcher> publicStatusFetcherProvider;
// GET "/system/notices", the signed-in status.
extern const platform::Provider<SystemStatusFetcher> noticesFetcherProvider;
// The maker's web site, which detail links must lead to (AppSettings::siteUrl).
extern const platform::Provider<QUrl> noticeSiteUrlProvider;
// Where the poll runs: Qt's timers unless a test puts a virtual scheduler in.
extern const platform::Provider<platform::Scheduler*> systemStatusSchedulerProvider;

class SystemStatusNotifier : public platform::Notifier<SystemStatus> {
 public:
  SystemStatus build() override { return {}; }

  // Yes exactly when the auth status is authenticated. A change drops a fetch in flight, keeps
  // only the public notices at once and, once started, refreshes.
  virtual void setSignedIn(bool signedIn);
  // Once: the poll, the refresh on resume, the cache, then a refresh. Later calls only refresh.
  virtual void start();

  // Fetches and applies the reply; every failure is logged and changes nothing.
  [[nodiscard]] QCoro::Task<> refreshSystemStatus();
  // Hides the notice as it is now by server time, and saves the hidden set.
  void hideNotice(const SystemNotice& notice);
  // Reads the cache and the hidden set from the preferences store.
  void loadCache();
  // Writes the cache; a failure is logged.
  void saveCache(const QList<SystemNotice>& notices, std::chrono::milliseconds clockOffset);

  bool isSignedIn() const { return signedIn_; }

 private:
  void applyReply(const nlohmann::json& reply, const QUrl& siteUrl);
  void refreshLater();

  platform::TimerHandle poll_;
  bool started_ = false;
  AppResumedSource* resumed_ = nullptr;
  bool signedIn_ = false;
  int generation_ = 0;
};

extern const platform::NotifierProvider<SystemStatusNotifier> systemStatusProvider;

}  // namespace corvel
