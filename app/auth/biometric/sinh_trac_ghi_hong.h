#pragma once

#include <stdexcept>

namespace corvel {

// The biometric flag did not read back as it was written. An ordinary, recoverable failure.
class SinhTracGhiHong final : public std::runtime_error {
 public:
  SinhTracGhiHong() : std::runtime_error("SinhTracGhiHong") {}
};

}  // namespace corvel
