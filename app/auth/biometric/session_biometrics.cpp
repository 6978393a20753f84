// The biometric sign-in operations of SessionController. This build has no biometric sign-in key:
// both answer at once and send nothing.

#include "app/auth/session_controller.h"

namespace corvel {

QCoro::Task<KetQuaDangNhapSinhTrac> SessionController::signInWithBiometrics() {
  co_return KetQuaDangNhapSinhTrac::khongCoKhoa;
}

QCoro::Task<KetQuaCapKhoaSinhTrac> SessionController::provisionBiometricKey() {
  co_return KetQuaCapKhoaSinhTrac::chuaCap;
}

}  // namespace corvel
