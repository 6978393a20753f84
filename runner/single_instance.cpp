/*
 * Chooses the instance key; an environment variable that is set but empty counts as unset.
 */
#include "runner/single_instance.h"

namespace corvel::runner {

QString singleInstanceKey() {
  const QString fromEnvironment = qEnvironmentVariable("CORVEL_SINGLE_INSTANCE_KEY");
  return fromEnvironment.isEmpty() ? QStringLiteral("Pemdax.CorvelStaff.SingleInstance") : fromEnvironment;
}

}  // namespace corvel::runner
