#pragma once
// What the order screen's tests share: opening the screen of a seeded session, its dishes, the
// toasts shown and the orders the stand-in holds.

#include "app/features/tables/cart_model.h"
#include "app/features/tables/send_cart.h"
#include "app/features/tables/table_order_screen.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"
#include "tests/support/screen_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace corvel::test::order {

inline const QString sessionId = QStringLiteral("session-3");
inline const QString ordersPath = QStringLiteral("/table-sessions/session-3/orders");

// The order screen of the session with the table label, pushed over `under` (empty: alone on the
// stack), once its dishes are listed; null when it did not come.
inline TableOrderScreen* openOrderScreen(ScreenFixture& f, const QString& under = QStringLiteral("/orders"),
                                         const QString& label = QStringLiteral("3")) {
  const QString path = QStringLiteral("/sessions/") + sessionId + QStringLiteral("/order");
  if (under.isEmpty()) {
    f.router->go(path, label);
  } else {
    f.go(under);
    platform::spawn(f.router->push(path, label), QStringLiteral("[test] "));
  }
  TableOrderScreen* screen = nullptr;
  const bool shown = QTest::qWaitFor([&] {
    screen = qobject_cast<TableOrderScreen*>(f.topPage());
    return screen && !screen->shownDishes().isEmpty();
  });
  return shown ? screen : nullptr;
}

// The listed dish with that id (an empty dish when it is not listed).
inline Dish listedDish(const TableOrderScreen* screen, const QString& id) {
  const QList<Dish> dishes = screen->shownDishes();
  const auto found = std::find_if(dishes.begin(), dishes.end(), [&id](const Dish& dish) { return dish.id == id; });
  return found == dishes.end() ? Dish{} : *found;
}

inline void addToCart(TableOrderScreen* screen, const QString& dishId, int quantity, const QString& note = {}) {
  screen->cart()->addCartLine(CartLine{listedDish(screen, dishId), quantity, {}, note});
}

// Types the text into the order screen's search field as key presses (letters outside ASCII
// included), replacing what it held.
inline bool typeSearch(ScreenFixture& f, const QString& text) {
  auto* field = f.find(QStringLiteral("order-search"));
  auto* edit = field ? field->findChild<QLineEdit*>() : nullptr;
  if (!edit) return false;
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar letter : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), {});
  f.settle();
  return true;
}

inline QList<Toast*> toastsShown(ScreenFixture& f) { return OverlayHost::of(f.window.get())->toasts(); }

inline QString lastToast(ScreenFixture& f) {
  const QList<Toast*> toasts = toastsShown(f);
  return toasts.isEmpty() ? QString() : toasts.last()->bar()->title();
}

// The orders of the session the stand-in holds.
inline int ordersOfSession(ScreenFixture& f) {
  int count = 0;
  for (const nlohmann::json& entry : f.standIn->state().data()["orders"]) {
    if (entry.value("session_id", "") == sessionId.toStdString()) ++count;
  }
  return count;
}

// The client order ids of the sends so far, oldest first.
inline QStringList clientOrderIdsSent(ScreenFixture& f) {
  QStringList ids;
  for (const devservice::Request& request : f.standIn->requestsTo("POST", ordersPath)) {
    ids.push_back(request.jsonText("client_order_id").value_or(QString()));
  }
  return ids;
}

}  // namespace corvel::test::order
