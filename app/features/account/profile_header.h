#pragma once
// The top card of Profile & more: who is signed in and whether they are on shift. A pressable
// white card (a light tint while hovered, pressed scale 0.97) that opens My profile; in one row the
// avatar (52, the employee record's photo, flying into My profile), the full name, under it the
// position and the store name joined by " · " (each only when not empty), and at the end the
// "On shift" / "Off shift" pill. It updates in place whenever the staff member, the record or the
// attendance status changes.

#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QString>

class QHBoxLayout;

namespace corvel {

class ElidedLabel;
class MyAvatarHero;
class StatusChip;

// The non-empty of the position and the store name, joined by " · ".
QString profileHeaderSubtitle(const QString& positionName, const QString& storeName);

class ProfileHeader final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int avatarSize = 52;
  static constexpr int cornerRadius = 20;
  static constexpr char location[] = "/me/profile";

  explicit ProfileHeader(QWidget* parent = nullptr);

  QString nameText() const;
  QString subtitleText() const;
  bool subtitleShown() const;
  QString pillText() const;
  bool onShiftShown() const { return onShift_; }
  MyAvatarHero* hero() const { return hero_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateView();

  MyAvatarHero* hero_;
  ElidedLabel* name_;
  ElidedLabel* subtitle_;
  QHBoxLayout* row_;
  StatusChip* pill_ = nullptr;
  QString avatarKey_;
  bool onShift_ = false;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
