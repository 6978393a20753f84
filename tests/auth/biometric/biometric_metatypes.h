#pragma once
// The value types that the data tables of this folder carry.

#include "app/auth/biometric/local_auth_error.h"
#include "app/auth/ket_qua_bat_sinh_trac.h"
#include "app/auth/ket_qua_sinh_trac.h"

#include <QLocale>
#include <QMetaType>
#include <QString>
#include <optional>

Q_DECLARE_METATYPE(corvel::LocalAuthError)
Q_DECLARE_METATYPE(corvel::KetQuaSinhTrac)
Q_DECLARE_METATYPE(corvel::KetQuaBatSinhTrac)
Q_DECLARE_METATYPE(std::optional<QLocale>)
Q_DECLARE_METATYPE(std::optional<QString>)
