#pragma once
// The card in place of the list when the requests failed to load: the message and Retry.

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class TicketsErrorView final : public QWidget {
  Q_OBJECT
 public:
  TicketsErrorView(const QString& message, std::function<void()> retry, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvel
