#pragma once
// The card of where the staff member works now and when the next shift is, in its least form: it
// shows nothing and takes no room.

#include "app/ui/empty_view.h"

namespace corvel {

class WorkplaceHeader final : public EmptyView {
  Q_OBJECT
 public:
  explicit WorkplaceHeader(QWidget* parent = nullptr) : EmptyView(QStringLiteral("workplace-header"), parent) {}
};

}  // namespace corvel
