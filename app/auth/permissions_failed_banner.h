#pragma once
// The banner at the top of every work screen while the permission set could not be loaded: a
// failed load hides menu entries, which must not look like a change of the user's access. Retry
// fetches the set again; the banner goes once that succeeds. It takes no space otherwise.

#include "platform/reactive/consumer.h"

#include <QWidget>

class QPushButton;

namespace corvel {

class PlainLabel;

class PermissionsFailedBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit PermissionsFailedBanner(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();

  PlainLabel* text_;
  QPushButton* retry_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
