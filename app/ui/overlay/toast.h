#pragma once
// The toast: a short information bar at the bottom centre of the window, owned by the window's
// overlay so that it outlives the screen that asked for it.
//
// Its life: inserted and empty (250 ms), fading in (250 ms, ease-in-out), visible (3 s), closing
// (fading out, 250 ms), removed. Its close button moves it to closing at once; closing a toast that
// is closing or removed does nothing. Toasts are not queued: two quick toasts overlap.

#include "app/ui/overlay/overlay_host.h"

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace corvel {

class InfoBar;

class Toast : public QWidget {
  Q_OBJECT
 public:
  enum class Phase { empty, fadingIn, visible, closing, removed };
  static constexpr int sidePadding = 16;
  static constexpr int verticalPadding = 24;
  static constexpr int elevation = 8;

  Toast(const QString& message, bool success, const OverlayHost::Timings& timings, QWidget* parent = nullptr);

  Phase phase() const;
  // The bar's opacity now.
  qreal barOpacity() const;
  InfoBar* bar() const { return bar_; }

  // The close step: fades out, then removes the toast.
  void close();

  // The timeline of the first three phases (empty, fading in, visible) and the fade-out; tests
  // pause them and set their time.
  QVariantAnimation* timeline() const { return timeline_; }
  QVariantAnimation* fadeOut() const { return fadeOut_; }

  // Places the toast at the bottom centre of `area` (its parent's rectangle).
  void place(const QRect& area);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onTimeline(int msecs);
  void showLive(bool live);

  OverlayHost::Timings timings_;
  InfoBar* bar_;
  QVariantAnimation* timeline_;
  QVariantAnimation* fadeOut_;
  qreal opacity_ = 0;
  bool closing_ = false;
  bool removed_ = false;
  QPixmap snapshot_;
};

// Shows a toast over the window of `context`: success or error severity. Returns at once (the
// toast, for callers that watch it; it deletes itself once removed).
Toast* showToast(QWidget* context, const QString& message, bool success);

}  // namespace corvel
