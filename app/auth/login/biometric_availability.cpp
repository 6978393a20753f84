#include "app/auth/login/biometric_availability.h"

namespace corvel {

QCoro::Task<bool> loadBiometricAvailable(platform::Ref) { co_return false; }

}  // namespace corvel
