#pragma once
// The card of today's shift at the top of the dashboard's shift cards, in its least form: today's
// assignment (its name and times) and the live counts of pending and unpaid orders.

#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class ElidedLabel;
class PlainLabel;

class ShiftStatusCard final : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal cornerRadius = 20;

  // Build it with a parent inside the app's provider and localization scopes.
  explicit ShiftStatusCard(QWidget* parent);

  QString shiftText() const;
  QString countsText() const;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();

  ElidedLabel* shift_;
  ElidedLabel* counts_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
