/*
 * Folds the platform's many error codes into three outcomes, so that callers can branch on what a
 * prompt led to.
 */
#include "app/auth/biometric/local_auth_error.h"

namespace corvel {

KetQuaSinhTrac mapLocalAuthError(LocalAuthError code) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a newly added code.
  switch (code) {
    case LocalAuthError::userCanceled:
    case LocalAuthError::systemCanceled:
    case LocalAuthError::timeout:
    case LocalAuthError::userRequestedFallback: return KetQuaSinhTrac::huy;
    case LocalAuthError::noBiometricsEnrolled:
    case LocalAuthError::noBiometricHardware:
    case LocalAuthError::noCredentialsSet: return KetQuaSinhTrac::khongKhaDung;
    case LocalAuthError::authInProgress:
    case LocalAuthError::uiUnavailable:
    case LocalAuthError::biometricHardwareTemporarilyUnavailable:
    case LocalAuthError::temporaryLockout:
    case LocalAuthError::biometricLockout:
    case LocalAuthError::deviceError:
    case LocalAuthError::unknownError: return KetQuaSinhTrac::loi;
  }
  // Reached only by a value that matches no enumerator, such as a cast integer.
  return KetQuaSinhTrac::loi;
}

}  // namespace corvel
