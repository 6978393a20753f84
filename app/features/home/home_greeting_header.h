#pragma once
// The narrow dashboard's header: the greeting of the hour over the staff member's name, then the
// refresh button, the kitchen shortcut (flagged while any section has pending work) and the
// avatar. The greeting is read when the header updates; it does not tick with the clock.

#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class AvatarCircle;
class ElidedLabel;
class KitchenShortcutButton;
class PlainLabel;
class RefreshButton;

class HomeGreetingHeader final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int avatarSize = 40;

  // Build it with a parent inside the app's provider and localization scopes.
  HomeGreetingHeader(const QString& name, QWidget* parent);

  void setName(const QString& name);
  QString name() const { return name_; }
  QString greetingText() const;

  KitchenShortcutButton* kitchenButton() const { return kitchen_; }
  RefreshButton* refreshButton() const { return refresh_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void openKitchen();

  QString name_;
  PlainLabel* greeting_;
  ElidedLabel* nameLabel_;
  RefreshButton* refresh_;
  KitchenShortcutButton* kitchen_;
  AvatarCircle* avatar_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
