#pragma once
// Counts the events of one type that reach the objects it is installed on, for as long as it lives.

#include <QEvent>
#include <QObject>

namespace corvel::test {

class EventTally final : public QObject {
 public:
  explicit EventTally(QEvent::Type type) : type_(type) {}
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

}  // namespace corvel::test
