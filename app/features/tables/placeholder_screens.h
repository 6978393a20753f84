#pragma once
// Stand-ins for the screens of tables: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

class TableOrderScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  TableOrderScreen(QString sessionId, QString tableLabel, QWidget* parent)
      : PlaceholderScreen(QStringLiteral("table-order-screen"), {"Gọi món cho bàn", "Order for a table"}, parent),
        sessionId_(std::move(sessionId)),
        tableLabel_(std::move(tableLabel)) {}
  const QString& sessionId() const { return sessionId_; }
  const QString& tableLabel() const { return tableLabel_; }

 private:
  QString sessionId_;
  QString tableLabel_;
};

}  // namespace corvel
