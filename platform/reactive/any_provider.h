#pragma once
// A provider, a family member or a whole family without its value type: what invalidate, refresh
// and exists need, and what lists of providers hold (the session resets, the data groups).
// Comparable and hashable, so it also serves as a provider's identity in maps.

#include "platform/reactive/provider_node.h"

#include <QHashFunctions>
#include <QString>
#include <concepts>
#include <cstddef>
#include <functional>

namespace corvel::platform {

class AnyProvider {
 public:
  template <typename P>
  requires requires(const P& p) {
    { p.providerKey() } -> std::convertible_to<detail::ProviderKey>;
    { P::isFamily } -> std::convertible_to<bool>;
    p.name();
  }
  AnyProvider(const P& provider)  // NOLINT: implicit on purpose, lists of providers use it
      : key_(provider.providerKey()), wholeFamily_(P::isFamily), name_(provider.name()) {}

  bool isFamily() const { return wholeFamily_; }
  const QString& name() const { return name_; }
  const detail::ProviderKey& key() const { return key_; }

  bool operator==(const AnyProvider& other) const { return wholeFamily_ == other.wholeFamily_ && key_ == other.key_; }
  std::size_t hash() const { return key_.hash() ^ (wholeFamily_ ? 1u : 0u); }

 private:
  detail::ProviderKey key_;
  bool wholeFamily_ = false;
  QString name_;
};

inline std::size_t qHash(const AnyProvider& provider, std::size_t seed = 0) { return provider.hash() ^ seed; }

}  // namespace corvel::platform

template <>
struct std::hash<corvel::platform::AnyProvider> {
  std::size_t operator()(const corvel::platform::AnyProvider& provider) const { return provider.hash(); }
};
