#pragma once
// The errors of the provider container.

#include <QString>
#include <stdexcept>

namespace corvel::platform {

// Mixed into an error type that building again cannot mend (a reply of the wrong shape, say): the
// container does not retry a build that fails with it. std::logic_error is never retried either.
class NotRetried {
 public:
  virtual ~NotRetried() = default;
};

// A provider that needs itself, directly or through others (A watches B, B watches A).
class ProviderCycleError : public std::logic_error {
 public:
  explicit ProviderCycleError(const QString& name)
      : std::logic_error(QString("provider cycle: " + name + " depends on itself").toStdString()) {}
};

// A provider, a reference or a container used after it was disposed; also what an awaiter of a
// provider's value gets when the provider is disposed before its load ends.
class ProviderDisposedError : public std::runtime_error, public NotRetried {
 public:
  explicit ProviderDisposedError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// A provider that the program must supply (requiredProvider) was read in a container that was
// made without its override.
class ProviderNotSuppliedError : public std::logic_error {
 public:
  explicit ProviderNotSuppliedError(const QString& name)
      : std::logic_error(QString(name + QStringLiteral(": the program must supply this provider (an override "
                                                       "given when the container is made)"))
                             .toStdString()) {}
};

}  // namespace corvel::platform
