#pragma once
// The error codes of the platform's local-authentication service and what each means for one
// prompt.

#include "app/auth/ket_qua_sinh_trac.h"

namespace corvel {

enum class LocalAuthError {
  userCanceled,
  systemCanceled,
  timeout,
  userRequestedFallback,
  noBiometricsEnrolled,
  noBiometricHardware,
  noCredentialsSet,
  authInProgress,
  uiUnavailable,
  biometricHardwareTemporarilyUnavailable,
  temporaryLockout,
  biometricLockout,
  deviceError,
  unknownError,
};

// Cancelled or timed out -> huy; nothing to authenticate with on the device -> khongKhaDung;
// everything else -> loi.
KetQuaSinhTrac mapLocalAuthError(LocalAuthError code);

}  // namespace corvel
