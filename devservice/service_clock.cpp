/*
 * Keeps one process-wide fixed time; while it is invalid, as at first, serviceNow() reads the
 * machine's clock.
 */
#include "devservice/service_clock.h"

namespace corvel::devservice {
namespace {

QDateTime& fixedNow() {
  static QDateTime now;
  return now;
}

}  // namespace

QDateTime serviceNow() { return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime(); }

void setServiceNow(const QDateTime& now) { fixedNow() = now; }

}  // namespace corvel::devservice
