#pragma once
// The counts beside the list of requests: all of them, then those pending, approved and rejected
// (a cancelled request counts only in the total).

#include "app/features/requests/ticket.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace corvel {

class TicketOverview final : public QWidget {
  Q_OBJECT
 public:
  explicit TicketOverview(QWidget* parent);

  void showTickets(const QList<Ticket>& tickets);
  // Each row's label and count, in order.
  QList<QPair<QString, QString>> rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* rowsBox_;
  QVBoxLayout* rowsColumn_;
  QList<QPair<QString, QString>> rows_;
};

}  // namespace corvel
