#pragma once
// A provider whose value only the program can give (a store on the platform's secure store, the
// implementation of an interface that a higher room binds): it has no build of its own, so every
// container that uses it supplies it through an override. Reading it without one fails with
// ProviderNotSuppliedError, whose message names the provider.
//
//   inline const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider =
//       requiredProvider<std::shared_ptr<TokenStore>>(QStringLiteral("tokenStoreProvider"));

#include "platform/reactive/provider.h"
#include "platform/reactive/provider_errors.h"

#include <QString>

namespace corvel::platform {

template <typename T>
Provider<T> requiredProvider(QString name) {
  return Provider<T>{[name](Ref) -> T { throw ProviderNotSuppliedError(name); }, {.name = name}};
}

}  // namespace corvel::platform
