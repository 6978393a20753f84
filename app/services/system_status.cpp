/*
 * Keeps the current system notices, the pause of new orders and the server's clock offset in one
 * state, and mirrors the notices and the offset to the preferences store. Starting loads the cache
 * first and then fetches; each usable reply replaces the notices and the pause and is written back
 * to the cache. A generation counter, raised whenever the sign-in state changes, makes a fetch
 * begun before the change drop its reply. Free functions parse, rank and filter the notices
 * against a time the caller passes in, so only the notifier and serverNow read the clock.
 */
#include "app/services/system_status.h"

#include "app/core/config/app_settings.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/core/log/debug_log.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/startup/app_clock.h"
#include "platform/async/spawn.h"

#include <QPointer>
#include <algorithm>
#include <exception>

namespace corvel {
namespace {

constexpr char logTag[] = "[thong-bao-he-thong] ";

std::optional<QString> textAt(const nlohmann::json& json, const char* key) { return LenientJsonReader(json).text(key); }

// Missing text and text that is no ISO date both give none, so callers need a single check.
std::optional<QDateTime> timeOf(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time;
}

// Keeps the milliseconds and marks the time as UTC, so timeOf reads the same instant back from the
// cache.
std::string utcText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// The -1 for other schemes is also what QUrl::port() gives when no port is set.
int defaultPort(const QString& scheme) {
  if (scheme == QLatin1String("https")) return 443;
  if (scheme == QLatin1String("http")) return 80;
  return -1;
}

// The pointer must hold an exception: rethrowing a null one is undefined behaviour.
QString errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& failure) {
    return QString::fromUtf8(failure.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// The signed-in call first when signed in, falling back to the public one on any error.
QCoro::Task<nlohmann::json> fetchSystemStatus(bool signedIn, SystemStatusFetcher notices,
                                              SystemStatusFetcher publicStatus) {
  if (signedIn) {
    // co_await is not allowed inside a catch block, so the error is stored there and the public
    // call runs after it.
    std::exception_ptr failure;
    try {
      co_return co_await notices();
    } catch (...) {
      failure = std::current_exception();
    }
    debugLog(logTag, QStringLiteral("/system/notices lỗi, lùi về công khai: ") + errorText(failure));
  }
  co_return co_await publicStatus();
}

// Client and path are taken by value: the coroutine's frame then owns them while the request is
// suspended, whatever happens to the caller's copies.
QCoro::Task<nlohmann::json> getBody(std::shared_ptr<ApiClient> client, QString path) {
  const platform::http::HttpResponse reply = co_await client->get(path);
  co_return reply.body;
}

SystemStatusFetcher fetcherOf(platform::Ref ref, const QString& path) {
  std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
  return [client, path] { return getBody(client, path); };
}

}  // namespace

bool isSiteLink(const QString& link, const QUrl& siteUrl) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !siteUrl.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  const QString siteScheme = siteUrl.scheme().toLower();
  if (scheme != siteScheme) return false;
  // An omitted port counts as the scheme's default, so an https link with :443 matches an https
  // site address without a port.
  if (url.port(defaultPort(scheme)) != siteUrl.port(defaultPort(siteScheme))) return false;
  if (url.host().compare(siteUrl.host(), Qt::CaseInsensitive) != 0) return false;
  // Dot segments are resolved before the comparison: with the site path "/shop", a link to
  // "/shop/../other" becomes "/other" and is refused.
  return url.adjusted(QUrl::NormalizePathSegments).path().startsWith(siteUrl.path());
}

std::optional<SystemNotice> SystemNotice::fromJson(const nlohmann::json& json, const QUrl& siteUrl) {
  const LenientJsonReader fields(json);
  if (!fields.isObject()) return std::nullopt;
  const std::optional<QString> id = textAt(json, "id");
  const std::optional<QString> type = textAt(json, "loai");
  const std::optional<QString> title = textAt(json, "tieu_de");
  const std::optional<QDateTime> startsAt = timeOf(textAt(json, "bat_dau"));
  // Only these four fields are required, and only the id must be non-empty. Missing content, end,
  // version or link leave the notice valid with its defaults.
  if (!id || id->isEmpty() || !type || !title || !startsAt) return std::nullopt;
  SystemNotice notice{.id = *id, .type = *type, .title = *title, .startsAt = *startsAt};
  notice.content = textAt(json, "noi_dung").value_or(QString());
  notice.expectedEnd = timeOf(textAt(json, "ket_thuc_du_kien"));
  if (const std::optional<qint64> version = fields.integer("phien_ban")) notice.version = *version;
  const QString link = textAt(json, "chi_tiet_url").value_or(QString());
  // A refused link costs the notice its link, not its place in the list.
  if (isSiteLink(link, siteUrl)) notice.detailUrl = link;
  return notice;
}

// Writes the keys fromJson reads, so a cached notice passes through the same checks, the link
// check included, when it is loaded again.
nlohmann::json SystemNotice::toJson() const {
  return {
      {"id", id.toStdString()},
      {"loai", type.toStdString()},
      {"tieu_de", title.toStdString()},
      {"noi_dung", content.toStdString()},
      {"bat_dau", utcText(startsAt)},
      {"ket_thuc_du_kien", expectedEnd ? nlohmann::json(utcText(*expectedEnd)) : nlohmann::json(nullptr)},
      {"phien_ban", version},
      {"chi_tiet_url", detailUrl.toStdString()},
  };
}

QList<SystemNotice> parseSystemNotices(const nlohmann::json& json, const QUrl& siteUrl) {
  return LenientJsonReader(json).objects(
      [&siteUrl](const nlohmann::json& item) { return SystemNotice::fromJson(item, siteUrl); });
}

// Besides lifting the rank, this decides which notices survive a change of sign-in state in
// setSignedIn.
bool isUrgentNotice(const SystemNotice& notice) {
  return notice.type == QLatin1String("BAO_TRI") || notice.type == QLatin1String("SU_CO");
}

bool hasStarted(const SystemNotice& notice, const QDateTime& at) { return notice.startsAt <= at; }

// The end itself counts as expired: with an end of 10:00 the notice is gone at 10:00 sharp.
// Without an expected end it never expires.
bool hasExpired(const SystemNotice& notice, const QDateTime& at) {
  return notice.expectedEnd && at >= *notice.expectedEnd;
}

// Version 2 of notice n1 gives "n1:2:false" before its start and "n1:2:true" from then on, so a
// key saved earlier no longer matches. The id must come first: hideNotice takes the part before
// the first colon as the id.
QString noticeHideKey(const SystemNotice& notice, const QDateTime& at) {
  return notice.id + QLatin1Char(':') + QString::number(notice.version) + QLatin1Char(':') +
         (hasStarted(notice, at) ? QStringLiteral("true") : QStringLiteral("false"));
}

// Having started weighs more than urgency: upcoming maintenance gets 2 + 0 = 2 and comes after
// started news with 0 + 1 = 1.
int noticeRank(const SystemNotice& notice, const QDateTime& at) {
  return (hasStarted(notice, at) ? 0 : 2) + (isUrgentNotice(notice) ? 0 : 1);
}

std::optional<OrderingPause> OrderingPause::fromJson(const nlohmann::json& json) {
  if (!LenientJsonReader(json).isTrue("paused")) return std::nullopt;
  return OrderingPause{.reason = textAt(json, "reason").value_or(QString()).trimmed(),
                       .reopenAt = timeOf(textAt(json, "reopen_at")),
                       .since = timeOf(textAt(json, "since"))};
}

QDateTime serverNow(const SystemStatus& status) { return appClock().addMSecs(status.clockOffset.count()); }

QList<SystemNotice> visibleNotices(const SystemStatus& status, const QDateTime& at) {
  QList<SystemNotice> visible;
  for (const SystemNotice& notice : status.notices) {
    if (!hasExpired(notice, at) && !status.hiddenKeys.contains(noticeHideKey(notice, at))) visible.append(notice);
  }
  // Stable, so notices with equal rank and equal start keep the order in which the server listed
  // them.
  std::stable_sort(visible.begin(), visible.end(), [&at](const SystemNotice& a, const SystemNotice& b) {
    const int rankA = noticeRank(a, at);
    const int rankB = noticeRank(b, at);
    return rankA != rankB ? rankA < rankB : a.startsAt < b.startsAt;
  });
  return visible;
}

QString systemStatusCacheText(const QList<SystemNotice>& notices, std::chrono::milliseconds clockOffset,
                              const QDateTime& savedAt) {
  nlohmann::json list = nlohmann::json::array();
  for (const SystemNotice& notice : notices) list.push_back(notice.toJson());
  // The ordering pause is left out, so after a restart it is unknown until a reply arrives. The
  // hidden keys are saved separately by hideNotice.
  const nlohmann::json cache{
      {"luu_luc", savedAt.toMSecsSinceEpoch()}, {"lech_ms", clockOffset.count()}, {"notices", std::move(list)}};
  return QString::fromStdString(cache.dump());
}

std::optional<SystemStatusCache> parseSystemStatusCache(const QString& text, const QDateTime& now,
                                                        const QUrl& siteUrl) {
  if (text.isEmpty()) return std::nullopt;
  const nlohmann::json json = parseJsonOrNull(text);
  const LenientJsonReader cache(json);
  const std::optional<qint64> savedAt = cache.integer("luu_luc");
  if (!savedAt) return std::nullopt;
  // An age of exactly 1,209,600,000 ms still passes and one millisecond more does not. A save time
  // later than now gives a negative age and passes too.
  if (now.toMSecsSinceEpoch() - *savedAt > systemStatusCacheLifetime.count()) return std::nullopt;
  SystemStatusCache found;
  found.notices = parseSystemNotices(cache.at("notices").value(), siteUrl);
  if (const std::optional<qint64> offset = cache.integer("lech_ms")) found.clockOffset = std::chrono::milliseconds(*offset);
  return found;
}

void SystemStatusNotifier::setSignedIn(bool signedIn) {
  if (signedIn == signedIn_) return;
  signedIn_ = signedIn;
  // Raised before the new refresh starts, so a reply still on its way for the former sign-in state
  // fails the comparison in refreshSystemStatus.
  ++generation_;
  if (mounted()) {
    SystemStatus next = state();
    // Runs on sign-in as well as sign-out; the refresh below brings the other notices back if the
    // new reply has them.
    next.notices.removeIf([](const SystemNotice& notice) { return !isUrgentNotice(notice); });
    setState(std::move(next));
  }
  // Before start only the flag is kept; the first refresh then reads it.
  if (started_) refreshLater();
}

void SystemStatusNotifier::start() {
  if (started_) {
    refreshLater();
    return;
  }
  started_ = true;
  // The timer's callback holds a guarded pointer, so a tick after the notifier is destroyed does
  // nothing.
  const QPointer<SystemStatusNotifier> self(this);
  poll_ = ref().read(systemStatusSchedulerProvider)->periodic(systemStatusPollPeriod, [self] {
    if (self) self->refreshLater();
  });
  resumed_ = new AppResumedSource(this);
  connect(resumed_, &AppResumedSource::resumed, this, &SystemStatusNotifier::refreshLater);
  // The cache goes first so that its notices are in place while the fetch is under way.
  loadCache();
  refreshLater();
}

void SystemStatusNotifier::refreshLater() { platform::spawn(refreshSystemStatus(), QString::fromLatin1(logTag)); }

QCoro::Task<> SystemStatusNotifier::refreshSystemStatus() {
  const QPointer<SystemStatusNotifier> self(this);
  // Taken before the first suspension, together with the site address, so that the reply can be
  // matched to the sign-in state it was requested under.
  const int generation = generation_;
  const QUrl siteUrl = ref().read(noticeSiteUrlProvider);
  nlohmann::json reply;
  std::exception_ptr failure;
  try {
    reply = co_await fetchSystemStatus(signedIn_, ref().read(noticesFetcherProvider),
                                       ref().read(publicStatusFetcherProvider));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    debugLog(logTag, QStringLiteral("đọc máy chủ lỗi: ") + errorText(failure));
    co_return;
  }
  // The notifier may have been destroyed during the fetch, so self has to be tested before any
  // member is touched.
  if (!self || !self->mounted() || self->generation_ != generation) co_return;
  self->applyReply(reply, siteUrl);
}

void SystemStatusNotifier::applyReply(const nlohmann::json& reply, const QUrl& siteUrl) {
  const LenientJsonReader notices = LenientJsonReader(reply).at("notices");
  // A reply without a notices list is ignored as a whole: clock offset, pause and cache stay as
  // they were.
  if (!notices.isList()) return;
  SystemStatus next = state();
  next.notices = parseSystemNotices(notices.value(), siteUrl);
  if (const std::optional<QDateTime> now = timeOf(textAt(reply, "bay_gio"))) {
    // Positive when the server is ahead: local 10:00:00 against server 10:00:05 gives 5000 ms. A
    // reply without a readable time keeps the former offset.
    next.clockOffset = std::chrono::milliseconds(appClock().msecsTo(*now));
  }
  // value() throws on anything but an object, which the list check above has already ruled out. A
  // reply without a pause clears the one held.
  next.orderingPause = OrderingPause::fromJson(reply.value("ordering_pause", nlohmann::json()));
  // Copied out because next is moved into the state before the cache is written.
  const QList<SystemNotice> saved = next.notices;
  const std::chrono::milliseconds offset = next.clockOffset;
  setState(std::move(next));
  saveCache(saved, offset);
}

// Errors end here, so a failed write leaves the state that applyReply has just set untouched.
void SystemStatusNotifier::saveCache(const QList<SystemNotice>& notices, std::chrono::milliseconds clockOffset) {
  try {
    LocalePreferences* preferences = ref().read(localePreferencesProvider);
    if (!preferences) throw std::runtime_error("no preferences store");
    preferences->setString(QString::fromLatin1(systemStatusCacheKey),
                           systemStatusCacheText(notices, clockOffset, appClock()));
  } catch (...) {
    debugLog(logTag, QStringLiteral("ghi đệm lỗi: ") + errorText(std::current_exception()));
  }
}

void SystemStatusNotifier::loadCache() {
  try {
    LocalePreferences* preferences = ref().read(localePreferencesProvider);
    if (!preferences) throw std::runtime_error("no preferences store");
    const QString cacheText = preferences->getString(QString::fromLatin1(systemStatusCacheKey)).value_or(QString());
    QSet<QString> hidden;
    const nlohmann::json hiddenList =
        parseJsonOrNull(preferences->getString(QString::fromLatin1(systemStatusHiddenKey)).value_or(QString()));
    for (const QString& key : LenientJsonReader(hiddenList).texts()) hidden.insert(key);
    const std::optional<SystemStatusCache> cache =
        parseSystemStatusCache(cacheText, appClock(), ref().read(noticeSiteUrlProvider));
    if (!mounted()) return;
    SystemStatus next = state();
    // The cache fills only an empty list, so it does not replace notices already held. The hidden
    // keys are taken over even when the cache is missing or too old.
    if (cache && next.notices.isEmpty()) {
      next.notices = cache->notices;
      next.clockOffset = cache->clockOffset;
    }
    next.hiddenKeys = std::move(hidden);
    setState(std::move(next));
  } catch (...) {
    debugLog(logTag, QStringLiteral("đọc đệm lỗi: ") + errorText(std::current_exception()));
  }
}

void SystemStatusNotifier::hideNotice(const SystemNotice& notice) {
  // Server time settles whether the key says started, so a wrong local clock does not hide the
  // wrong phase of the notice.
  const QDateTime now = serverNow(state());
  QSet<QString> ids;
  for (const SystemNotice& known : state().notices) ids.insert(known.id);
  QSet<QString> hidden;
  for (const QString& key : state().hiddenKeys) {
    // Keys of notices no longer listed are dropped, which keeps the saved set from growing:
    // "a1:2:true" goes once no notice has the id a1.
    if (ids.contains(key.section(QLatin1Char(':'), 0, 0))) hidden.insert(key);
  }
  hidden.insert(noticeHideKey(notice, now));
  SystemStatus next = state();
  next.hiddenKeys = hidden;
  // Set before the save, so the notice stays hidden in this run even if the preferences cannot be
  // written.
  setState(std::move(next));
  try {
    LocalePreferences* preferences = ref().read(localePreferencesProvider);
    if (!preferences) throw std::runtime_error("no preferences store");
    QStringList sorted(hidden.begin(), hidden.end());
    // A QSet has no fixed order; sorting gives the same saved text for the same keys.
    sorted.sort();
    nlohmann::json list = nlohmann::json::array();
    for (const QString& key : sorted) list.push_back(key.toStdString());
    preferences->setString(QString::fromLatin1(systemStatusHiddenKey), QString::fromStdString(list.dump()));
  } catch (...) {
    debugLog(logTag, QStringLiteral("ghi tập ẩn lỗi: ") + errorText(std::current_exception()));
  }
}

const platform::Provider<SystemStatusFetcher> publicStatusFetcherProvider{
    [](platform::Ref ref) { return fetcherOf(ref, QStringLiteral("/system/status")); },
    {.name = QStringLiteral("publicStatusFetcherProvider")}};

// An error from this fetcher does not end a refresh, as fetchSystemStatus goes on to the public
// one.
const platform::Provider<SystemStatusFetcher> noticesFetcherProvider{
    [](platform::Ref ref) { return fetcherOf(ref, QStringLiteral("/system/notices")); },
    {.name = QStringLiteral("noticesFetcherProvider")}};

const platform::Provider<QUrl> noticeSiteUrlProvider{[](platform::Ref) { return QUrl(readAppSettings().siteUrl); },
                                                     {.name = QStringLiteral("noticeSiteUrlProvider")}};

// Read once, when the first start sets up the poll, so a replacement has to be in place before
// then.
const platform::Provider<platform::Scheduler*> systemStatusSchedulerProvider{
    [](platform::Ref) { return &platform::systemScheduler(); },
    {.name = QStringLiteral("systemStatusSchedulerProvider")}};

const platform::NotifierProvider<SystemStatusNotifier> systemStatusProvider{
    {.name = QStringLiteral("systemStatusProvider")}};

}  // namespace corvel
