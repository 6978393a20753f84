#pragma once
// Whether the device has a network connection.

#include <QObject>

namespace corvel::platform {

class Connectivity : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // False only when the system knows that no network is connected.
  virtual bool isOnline() const = 0;

 Q_SIGNALS:
  void onlineChanged(bool online);
};

}  // namespace corvel::platform
