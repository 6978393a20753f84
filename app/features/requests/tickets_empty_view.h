#pragma once
// The card in place of the list before the staff member has sent any request.

#include <QWidget>

namespace corvel {

class TicketsEmptyView final : public QWidget {
  Q_OBJECT
 public:
  explicit TicketsEmptyView(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvel
