#pragma once
// The staff member's own avatar, shared by the pages that show it: when a page with one comes in
// while another page's is still there (covered, or leaving), a picture of the avatar flies from
// where that one stood to where this one stands, for as long as a page change lasts, and this
// avatar shows once it has landed. With reduced motion nothing flies.

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

namespace corvel {

class MyAvatarHero final : public QWidget {
  Q_OBJECT
 public:
  static constexpr char tag[] = "hero:anh-dai-dien-cua-toi";

  // Takes the avatar (owned).
  explicit MyAvatarHero(QWidget* avatar, QWidget* parent = nullptr);
  ~MyAvatarHero() override;

  QWidget* avatar() const { return avatar_; }
  // Replaces the avatar (the old one goes).
  void setAvatar(QWidget* avatar);
  bool isFlying() const { return flight_ != nullptr; }
  // Where the avatar last stood in its window, in window coordinates (invalid before its first paint).
  QRect lastPlace() const { return lastPlace_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void startFlight();
  void land();

  QWidget* avatar_ = nullptr;
  QRect lastPlace_;
  QPointer<QWidget> flight_;
};

}  // namespace corvel
