#pragma once
// The short confirmation after a password was changed or reset.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace corvel {

// An untitled dialog at most 380 wide: a check-circle mark in the brand colour beside `message`,
// and "OK". A tap outside does not close it; completes when it closes.
[[nodiscard]] QCoro::Task<> showPasswordSuccessDialog(QWidget* context, QString message);

}  // namespace corvel
