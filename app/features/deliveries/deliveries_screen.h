#pragma once
// Where staff take remote orders out for delivery: the deliveries of one view at a time (waiting,
// mine, delivered today) with the actions of that view on each card, and the customer's phone and
// location opened in the system's apps.

#include "app/features/deliveries/deliveries_controller.h"
#include "app/features/deliveries/delivery.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class KeyedList;

class DeliveriesScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int twoColumnWidth = 900;
  static constexpr int cardGap = 12;

  explicit DeliveriesScreen(QWidget* parent);

  QString view() const { return view_; }
  const QSet<QString>& busyOrderIds() const { return busyOrderIds_; }

  // Runs one action on one delivery through the controller: once per order at a time; every
  // outcome reloads the three views and ends in a result dialog.
  [[nodiscard]] QCoro::Task<> runDeliveryAction(Delivery delivery, DeliveryAction action, QString argument = {});
  // Asks for the reason, then gives the order back.
  [[nodiscard]] QCoro::Task<> returnDeliveryWithReason(Delivery delivery);
  // Asks how an unpaid order was paid (or confirms a paid one), then marks it delivered.
  [[nodiscard]] QCoro::Task<> deliverWithCollect(Delivery delivery);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void selectView(const QString& view);
  void rebuildViewButtons();
  void showBody(QWidget* body, const QString& key);
  QWidget* makeCard(const Delivery& delivery);
  void fillCard(QWidget* card, const Delivery& delivery);
  [[nodiscard]] QCoro::Task<> openLink(QUrl link, QString failure);
  [[nodiscard]] QCoro::Task<> awaitCurrentView();

  QString view_ = QStringLiteral("waiting");
  QSet<QString> busyOrderIds_;
  QHBoxLayout* viewButtons_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QWidget* bodyWidget_ = nullptr;
  QString bodyKey_;
  KeyedList* list_ = nullptr;
  QString shownButtonsFor_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
