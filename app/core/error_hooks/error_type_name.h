#pragma once
// The type of a caught error, for log lines that must not carry the error's text (it may hold what
// the user typed or what the server sent).

#include <QString>
#include <exception>

namespace corvel {

// The exception's type name, demangled where the compiler allows ("corvel::platform::SecureStoreUnavailable");
// "null" for an empty pointer.
QString errorTypeName(const std::exception_ptr& error);

}  // namespace corvel
