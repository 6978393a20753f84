#pragma once
// The card of where the staff member works now and when the next shift is, in its least form: it
// shows nothing and takes no room.

#include <QWidget>

namespace corvel {

class WorkplaceHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit WorkplaceHeader(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("workplace-header"));
    hide();
  }
};

}  // namespace corvel
