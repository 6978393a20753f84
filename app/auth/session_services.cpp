/*
 * Keeps one factory for the whole process and consults it when sessionServicesProvider is built,
 * not when it is defined. A factory bound later does not change services that a container has
 * already built.
 */
#include "app/auth/session_services.h"

namespace corvel {
namespace {

SessionServicesFactory& boundFactory() {
  static SessionServicesFactory factory;
  return factory;
}

std::shared_ptr<SessionServices> buildSessionServices(platform::Ref ref) {
  // An empty std::function tests as false.
  if (const SessionServicesFactory& factory = boundFactory()) return factory(std::move(ref));
  return std::make_shared<SessionServices>();
}

}  // namespace

void bindSessionServices(SessionServicesFactory factory) { boundFactory() = std::move(factory); }

const platform::Provider<std::shared_ptr<SessionServices>> sessionServicesProvider{
    buildSessionServices, {.name = QStringLiteral("sessionServicesProvider")}};

}  // namespace corvel
