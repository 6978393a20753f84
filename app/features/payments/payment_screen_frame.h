#pragma once
// What the payment screens share of their frame: their ground and the way they leave.

#include <QString>
#include <QWidget>

namespace corvel {

// Gives a payment screen the app's ground.
void paintPaymentScreenGround(QWidget* page);

// Closes a payment screen: pops its route when the router can pop, else goes to "/orders".
void leavePaymentScreen(QWidget* page);

// Where a payment screen opened on its own leaves to.
inline const QString paymentScreenFallback = QStringLiteral("/orders");

}  // namespace corvel
