#pragma once
// The platform account has no identity record, so no phone number can be stored on it.

#include <stdexcept>

namespace corvel {

class NoIdentityException final : public std::runtime_error {
 public:
  NoIdentityException() : std::runtime_error("the account has no identity record") {}
};

}  // namespace corvel
