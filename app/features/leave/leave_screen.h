#pragma once
// The staff member's leave at "/me/leave": the featured balance with the button that files a
// request, the requests with their decisions (a pending one is withdrawn by a tap), and on wide
// pages an overview of the balance and of the requests by status.

#include "app/features/leave/leave_request.h"
#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class PlainLabel;
class ShrinkToFitLabel;

namespace platform {
class ProviderContainer;
}

// The featured balance on the brand gradient, with "Request leave".
class LeaveBalanceCard final : public QWidget {
  Q_OBJECT
 public:
  LeaveBalanceCard(std::function<void()> requestLeave, QWidget* parent);
  void setBalance(const std::optional<LeaveBalance>& balance, bool large);
  QString labelText() const;
  QString valueText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* label_;
  ShrinkToFitLabel* value_;
};

// Label and value rows of the balance and the counts of the requests by status.
class LeaveOverview final : public QWidget {
  Q_OBJECT
 public:
  LeaveOverview(const std::optional<LeaveBalance>& balance, const QList<LeaveRequest>& requests, QWidget* parent);
  // Each row's label and value, in order.
  QList<QPair<QString, QString>> rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void addRow(QVBoxLayout* column, const QString& label, const QString& value, bool brand = false);
  QList<QPair<QString, QString>> rows_;
};

// One request; only a request exactly "PENDING" is tappable, to withdraw it.
class LeaveRequestTile final : public PressableInkTile {
  Q_OBJECT
 public:
  LeaveRequestTile(const LeaveRequest& request, QWidget* parent);
  bool isTappable() const { return tappable_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void onStatesChanged(InteractionStates states) override;

 private:
  bool tappable_;
};

// Asks, then withdraws the request and reloads both lists; a failure is shown in a result dialog.
[[nodiscard]] QCoro::Task<> cancelPendingLeaveRequest(LeaveRequest request, QWidget* tile,
                                                      platform::ProviderContainer& container);

class LeaveScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;

  explicit LeaveScreen(QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showRequests(const platform::AsyncValue<QList<LeaveRequest>>& requests);

  QWidget* content_;
  QVBoxLayout* column_;
  PlainLabel* title_;
  PlainLabel* subtitle_;
  LeaveBalanceCard* card_;
  PlainLabel* sectionHeader_;
  QWidget* requestsArea_;
  QVBoxLayout* requestsColumn_;
  QPointer<QWidget> requestsState_;
  QString requestsKey_;
  QList<LeaveRequest> shownRequests_;
  QWidget* overviewColumn_;
  QVBoxLayout* overviewLayout_;
  QPointer<LeaveOverview> overview_;
  QString overviewKey_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
