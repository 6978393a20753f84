#pragma once
// The card of the tasks of the current shift, in its least form: it shows nothing and takes no
// room.

#include "app/ui/empty_view.h"

namespace corvel {

class ShiftTasksCard final : public EmptyView {
  Q_OBJECT
 public:
  explicit ShiftTasksCard(QWidget* parent = nullptr) : EmptyView(QStringLiteral("shift-tasks-card"), parent) {}
};

}  // namespace corvel
