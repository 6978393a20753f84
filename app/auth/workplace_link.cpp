/*
 * Resolves in-app locations whose query names a store, switching the workplace first where that is
 * needed. resolveWorkplaceLink takes the store id out of the query, looks for a switchable
 * workplace of that store and switches by its staff id. Its answer is the location to open: the
 * cleaned one, or the workplace list when there is no match or an ordinary error occurs. Loading
 * and switching come in as functions, which the two "Through" helpers build from the API and the
 * session controller.
 */
#include "app/auth/workplace_link.h"

#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"
#include "app/core/log/debug_log.h"
#include "platform/async/uncaught_error.h"

#include <QStringList>
#include <QUrl>
#include <exception>
#include <stdexcept>

namespace corvel {
namespace {

const QString linkKey = QStringLiteral("cho_lam");
const QString workplacesLocation = QStringLiteral("/me/workplaces");

// A failure of the load or the switch that the link answers with the list screen: an ordinary
// error, not a refusal because another switch runs, nor a programming error.
bool sendsToWorkplaces(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const WorkplaceChangeRunning&) {
    return false;
  } catch (const std::logic_error&) {
    // std::logic_error derives from std::exception, so this handler must stay above that one, or
    // programming errors would end at the list screen.
    return false;
  } catch (const std::exception&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

QCoro::Task<QString> resolveWorkplaceLink(std::optional<QString> currentStoreId, WorkplaceSwitchAction switchTo,
                                          WorkplacesLoader loadWorkplaces, QString location) {
  const qsizetype mark = location.indexOf(QLatin1Char('?'));
  if (mark < 0) co_return location;
  const QString path = location.left(mark);
  // The other parameters stay as they were written; the first "cho_lam" names the store ("+" in
  // it is a plus, "%2B" one too).
  QStringList rest;
  std::optional<QString> storeId;
  for (const QString& part : location.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const qsizetype equals = part.indexOf(QLatin1Char('='));
    const QString key = QUrl::fromPercentEncoding((equals < 0 ? part : part.left(equals)).toUtf8());
    if (key != linkKey) {
      rest.push_back(part);
    } else if (!storeId) {
      // A bare "cho_lam" without "=" counts as an empty id, which later gives the cleaned location
      // without a switch.
      storeId = equals < 0 ? QString() : QUrl::fromPercentEncoding(part.mid(equals + 1).toUtf8());
    }
  }
  if (!storeId) co_return location;
  // "/home?a=1&cho_lam=7&b=2" becomes "/home?a=1&b=2", and "/home?cho_lam=7" becomes "/home" with
  // no "?" left behind.
  const QString cleaned = rest.isEmpty() ? path : path + QLatin1Char('?') + rest.join(QLatin1Char('&'));
  // Without a current store the comparison is false, so a non-empty id goes on to the load.
  if (storeId->isEmpty() || storeId == currentStoreId) co_return cleaned;

  std::exception_ptr failure;
  try {
    const QList<Workplace> workplaces = co_await loadWorkplaces();
    const Workplace* target = nullptr;
    for (const Workplace& workplace : workplaces) {
      if (workplace.storeId == *storeId && workplace.switchable) {
        target = &workplace;
        break;
      }
    }
    if (!target) co_return workplacesLocation;
    co_await switchTo(target->staffId);
    co_return cleaned;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!sendsToWorkplaces(failure)) std::rethrow_exception(failure);
  debugLog("[auth] ", QStringLiteral("workplace link: ") + platform::describeError(failure));
  co_return workplacesLocation;
}

WorkplaceSwitchAction workplaceSwitchThrough(std::shared_ptr<SessionController> controller) {
  return [controller](QString staffId) { return controller->switchWorkplace(std::move(staffId)); };
}

WorkplacesLoader workplacesLoaderThrough(std::shared_ptr<AuthApi> api) {
  return [api] { return api->fetchWorkplaces(); };
}

QString workplaceLinkFor(const QString& storeId) {
  // Encoding keeps an id with "&" or "=" in one piece when the link is split again: "a&b" is
  // written as "a%26b".
  return QStringLiteral("/home?") + linkKey + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(storeId));
}

}  // namespace corvel
