/*
 * Rethrows the stored error to learn its dynamic type, then makes that type readable, falling back
 * to the raw name where demangling is absent or fails.
 */
#include "app/core/error_hooks/error_type_name.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define CORVEL_HAS_CXXABI 1
#endif

namespace corvel {
namespace {

QString readableName(const std::type_info& type) {
#ifdef CORVEL_HAS_CXXABI
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it must be released with std::free, not delete.
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         std::free);
  if (status == 0 && demangled) return QString::fromUtf8(demangled.get());
#endif
  return QString::fromUtf8(type.name());
}

}  // namespace

QString errorTypeName(const std::exception_ptr& error) {
  if (!error) return QStringLiteral("null");
  try {
    std::rethrow_exception(error);
  } catch (...) {
#ifdef CORVEL_HAS_CXXABI
    // The runtime also knows types outside std::exception, such as a thrown int.
    if (const std::type_info* type = abi::__cxa_current_exception_type()) return readableName(*type);
#else
    try {
      throw;
    } catch (const std::exception& e) {
      return readableName(typeid(e));
    } catch (...) {
    }
#endif
  }
  return QStringLiteral("unknown");
}

}  // namespace corvel
