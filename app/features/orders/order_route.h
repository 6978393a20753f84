#pragma once
// Opening an order from a list: its detail page laid over the current one.

#include <QString>

class QWidget;

namespace corvel {

// "/orders/" and the id as one percent-encoded segment: an id holding "/" opens no other page.
QString orderDetailLocation(const QString& orderId);
// Pushes the order's detail on the router of the view's scope; nothing outside a scope.
void pushOrderDetail(const QWidget* view, const QString& orderId);

}  // namespace corvel
