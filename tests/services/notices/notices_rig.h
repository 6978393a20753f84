#pragma once
// A container around the system status with canned replies of the two status calls, an
// in-memory preferences store, a manual app clock and a virtual scheduler.

#include "app/core/l10n/locale_provider.h"
#include "app/core/l10n/locale_stores.h"
#include "app/services/system_status.h"
#include "platform/async/clock.h"
#include "platform/async/spawn.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/provider_container.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMap>
#include <QUrl>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace corvel::test {

class MemoryPreferences final : public LocalePreferences {
 public:
  std::optional<QString> getString(const QString& key) const override {
    if (!values.contains(key)) return std::nullopt;
    return values.value(key);
  }
  void setString(const QString& key, const QString& value) override { values.insert(key, value); }
  void remove(const QString& key) override { values.remove(key); }
  QMap<QString, QString> values;
};

// What a status call answers; an error when `fails`.
struct CannedReply {
  nlohmann::json body = nlohmann::json::object();
  bool fails = false;
  int calls = 0;
};

inline QCoro::Task<nlohmann::json> answer(CannedReply* reply) {
  ++reply->calls;
  if (reply->fails) throw std::runtime_error("no connection");
  co_return reply->body;
}

inline const QUrl rigSiteUrl{QStringLiteral("https://corvel.example/help")};
inline const QDateTime rigStart = QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate);

struct NoticesRig {
  platform::ManualClock clock{rigStart};
  platform::ScopedAppClock useClock{clock};
  platform::VirtualScheduler scheduler{rigStart};
  MemoryPreferences preferences;
  CannedReply publicReply;
  CannedReply signedInReply;
  std::unique_ptr<platform::ProviderContainer> container =
      std::make_unique<platform::ProviderContainer>(std::vector<platform::Override>{
          publicStatusFetcherProvider.overrideWithValue(SystemStatusFetcher([this] { return answer(&publicReply); })),
          noticesFetcherProvider.overrideWithValue(SystemStatusFetcher([this] { return answer(&signedInReply); })),
          noticeSiteUrlProvider.overrideWithValue(rigSiteUrl),
          systemStatusSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)),
          localePreferencesProvider.overrideWithValue(static_cast<LocalePreferences*>(&preferences)),
      });

  SystemStatusNotifier& notifier() { return container->notifier(systemStatusProvider); }
  SystemStatus state() { return container->read(systemStatusProvider); }
  // The canned replies answer at once, so a refresh has ended when this returns.
  void refresh() { platform::spawn(notifier().refreshSystemStatus(), QStringLiteral("[test] ")); }
};

// A notice as the service sends it, starting `startsIn` from the rig's start.
inline nlohmann::json noticeJson(const char* id, const char* type, qint64 startsInMinutes = -60,
                                 std::optional<qint64> endsInMinutes = std::nullopt, int version = 1) {
  nlohmann::json notice{
      {"id", id},
      {"loai", type},
      {"tieu_de", std::string("Tiêu đề ") + id},
      {"noi_dung", "  Nội dung  "},
      {"bat_dau", rigStart.addSecs(startsInMinutes * 60).toString(Qt::ISODate).toStdString()},
      {"phien_ban", version},
  };
  if (endsInMinutes)
    notice["ket_thuc_du_kien"] = rigStart.addSecs(*endsInMinutes * 60).toString(Qt::ISODate).toStdString();
  return notice;
}

}  // namespace corvel::test
