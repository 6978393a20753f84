/*
 * Flies a picture of the avatar from one page of a window to another. Heroes register in a shared
 * list, and painting records where each stands. Showing a hero queues startFlight(), which
 * searches the list for a hidden hero of the same window with a recorded place. An overlay then
 * paints the moving picture while the real avatar is hidden, until land() swaps them back.
 */
#include "app/features/account/my_avatar_hero.h"

#include "app/router/page_kinds.h"
#include "app/ui/motion_duration.h"

#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace corvel {
namespace {

// Every avatar hero alive, so that one coming in finds where the other stood.
QList<QPointer<MyAvatarHero>>& liveAvatarHeroes() {
  static QList<QPointer<MyAvatarHero>> heroes;
  return heroes;
}

// A picture moving from one rectangle of the window to another; it takes no input.
class AvatarFlight final : public QWidget {
 public:
  AvatarFlight(QPixmap picture, QRect from, QRect to, QWidget* window)
      : QWidget(window), picture_(std::move(picture)), from_(from), to_(to) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Covering the whole window makes the overlay's coordinates equal the window's, so from_ and
    // to_ can be painted unconverted.
    setGeometry(window->rect());
    raise();
  }

  void setProgress(qreal progress) {
    progress_ = progress;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // From x 20 to x 100 at progress 0.25 gives 40.
    const auto mix = [this](int a, int b) { return qRound(a + (b - a) * progress_); };
    const QRect at(mix(from_.x(), to_.x()), mix(from_.y(), to_.y()), mix(from_.width(), to_.width()),
                   mix(from_.height(), to_.height()));
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(at, picture_);
  }

 private:
  QPixmap picture_;
  QRect from_;
  QRect to_;
  qreal progress_ = 0;
};

}  // namespace

MyAvatarHero::MyAvatarHero(QWidget* avatar, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(tag));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  setAvatar(avatar);
  liveAvatarHeroes().append(this);
}

MyAvatarHero::~MyAvatarHero() {
  // Has to happen here, while a QPointer to this object is still non-null and can match its entry.
  liveAvatarHeroes().removeAll(QPointer<MyAvatarHero>(this));
  liveAvatarHeroes().removeAll(QPointer<MyAvatarHero>());
  // The overlay is a child of the window, not of this hero, so it would otherwise outlive it.
  if (flight_) delete flight_.data();
}

void MyAvatarHero::setAvatar(QWidget* avatar) {
  if (avatar_) avatar_->deleteLater();
  avatar_ = avatar;
  if (!avatar_) return;
  QSizePolicy policy = avatar_->sizePolicy();
  // Hiding the avatar during a flight must not collapse the row, because size() gives the landing
  // rectangle.
  policy.setRetainSizeWhenHidden(true);
  avatar_->setSizePolicy(policy);
  layout()->addWidget(avatar_);
  avatar_->setVisible(!flight_);
}

void MyAvatarHero::paintEvent(QPaintEvent*) {
  if (QWidget* top = window(); top && !flight_) lastPlace_ = QRect(mapTo(top, QPoint(0, 0)), size());
}

void MyAvatarHero::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (animationsDisabled(this)) return;
  // Once the page's layout has settled.
  QTimer::singleShot(0, this, &MyAvatarHero::startFlight);
}

void MyAvatarHero::startFlight() {
  QWidget* top = window();
  // Checked again because the call was queued: the page may have been hidden since, or an earlier
  // show may have started the flight.
  if (!isVisible() || flight_ || !avatar_ || !top || animationsDisabled(this)) return;
  MyAvatarHero* source = nullptr;
  for (const QPointer<MyAvatarHero>& hero : liveAvatarHeroes()) {
    // lastPlace_ is in window coordinates, so a hero of another window cannot serve. With several
    // matches the one constructed last wins.
    if (hero && hero != this && hero->window() == top && !hero->isVisible() && hero->lastPlace_.isValid()) {
      source = hero;
    }
  }
  if (!source || !source->avatar_) return;
  const QRect to(mapTo(top, QPoint(0, 0)), size());
  const QPixmap picture = source->avatar_->grab();
  auto* flight = new AvatarFlight(picture, source->lastPlace_, to, top);
  flight_ = flight;
  avatar_->hide();
  flight->show();
  auto* animation = new QVariantAnimation(flight);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(int(zoomPageDuration.count()));
  animation->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation, &QVariantAnimation::valueChanged, flight,
          [flight](const QVariant& value) { flight->setProgress(value.toReal()); });
  connect(animation, &QVariantAnimation::finished, this, &MyAvatarHero::land);
  animation->start();
}

void MyAvatarHero::land() {
  // Deferred, because this runs from a signal of the animation, which is a child of the overlay.
  if (flight_) flight_->deleteLater();
  flight_ = nullptr;
  if (avatar_) avatar_->show();
  // Repaints so that paintEvent(), which skips flights, records the landing place.
  update();
}

}  // namespace corvel
