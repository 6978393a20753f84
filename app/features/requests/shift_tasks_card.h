#pragma once
// The card of the tasks of the current shift, in its least form: it shows nothing and takes no
// room.

#include <QWidget>

namespace corvel {

class ShiftTasksCard final : public QWidget {
  Q_OBJECT
 public:
  explicit ShiftTasksCard(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("shift-tasks-card"));
    hide();
  }
};

}  // namespace corvel
