#pragma once
// The in-window overlay of a top-level window: the modal routes (dialogs and bottom sheets) that
// cover its pages, and the toasts above them.
//
// A modal route covers the whole window with its barrier (black at 54%) and holds one surface.
// While a route is open:
//  - pointer input stays inside it: a press on the barrier closes the route with no value when
//    the barrier is dismissible and does nothing otherwise;
//  - keyboard focus stays inside the top route (Tab cycles within it; focus moved elsewhere in the
//    window comes back), and Escape closes the top route only, with no value;
//  - while the route is held (its dialog's primary action is running) Escape, the barrier and a
//    drag of a sheet leave it open; code can still close it;
//  - the window's own shortcuts are quiet, except F11 (full screen);
//  - a navigation that replaces or pops the pages of the router under it closes it with no value
//    (a route opened from inside another route follows the router of that one);
// When a route closes, focus goes back to where it was before the route opened.
//
// Transitions paint a grab() snapshot of the surface (no graphics effect on the live tree); the
// live surface is shown once the opening has finished. Results reach the awaiting caller from the
// event loop, never from inside the button handler that closed the route.

#include "platform/async/completer.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <any>
#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace corvel {

class ModalRoute;
class Toast;

enum class ModalKind { dialog, sheet };

struct ModalOptions {
  ModalKind kind = ModalKind::dialog;
  bool barrierDismissible = false;
  // Sheets: may grow to 88% of the window height; otherwise at most 9/16 of it.
  bool scrollControlled = false;
  QString barrierLabel;
};

// What a modal route's builder gets: the route to close, and returns the surface to show.
using ModalBuilder = std::function<QWidget*(ModalRoute* route)>;

class OverlayHost : public QObject {
  Q_OBJECT
 public:
  struct Timings {
    std::chrono::milliseconds dialog{220};
    std::chrono::milliseconds dialogReduced{100};
    std::chrono::milliseconds sheetOpen{320};
    std::chrono::milliseconds sheetClose{210};
    std::chrono::milliseconds toastDelay{250};
    std::chrono::milliseconds toastFade{250};
    std::chrono::milliseconds toastHold{3000};
  };
  static constexpr QRgb barrierColor = 0x8A000000;
  static constexpr int sheetMaxWidth = 560;
  static constexpr double sheetMaxHeightFactor = 0.88;
  static constexpr double sheetStandardHeightFactor = 9.0 / 16.0;

  // The host of the window that holds `context`, made on first use; null without a context.
  static OverlayHost* of(const QWidget* context);

  QWidget* window() const { return window_; }

  void setTimings(const Timings& timings) { timings_ = timings; }
  const Timings& timings() const { return timings_; }

  // Opens a route over the window with the surface the builder returns. `context` decides the
  // motion (reduced or not) and the router whose navigation closes the route.
  ModalRoute* open(QWidget* context, const ModalBuilder& builder, const ModalOptions& options);

  // The routes that are open (not closing), bottom first.
  QList<ModalRoute*> routes() const;
  ModalRoute* topRoute() const;
  // Closes every open route with no value.
  void dismissAll();

  void addToast(Toast* toast);
  QList<Toast*> toasts() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ModalRoute;
  explicit OverlayHost(QWidget* window);
  void routeClosing(ModalRoute* route);
  void routeGone(ModalRoute* route);
  void updateFilters();
  void keepFocusInside(QWidget* now);
  void raiseToasts();
  void layoutToasts();

  QPointer<QWidget> window_;
  Timings timings_;
  QList<QPointer<ModalRoute>> routes_;  // open and closing, bottom first
  QList<QPointer<Toast>> toasts_;
  bool filtering_ = false;
  QMetaObject::Connection focusConnection_;
};

// One open dialog or sheet: its barrier, its surface and its transition.
class ModalRoute : public QWidget {
  Q_OBJECT
 public:
  ~ModalRoute() override;

  ModalKind kind() const { return options_.kind; }
  const ModalOptions& options() const { return options_; }
  QWidget* surface() const { return surface_; }

  // Closes with a value / with no value. Only the first close counts.
  template <typename T>
  void pop(T value) {
    finish(std::optional<std::any>(std::any(std::move(value))));
  }
  void dismiss() { finish(std::nullopt); }

  bool isClosing() const { return closing_; }
  // Held, the user cannot close the route (Escape, the barrier, a drag); dismiss() and pop() still do.
  void setHeld(bool held) { held_ = held; }
  bool isHeld() const { return held_; }
  // The route whose surface holds `widget`, or null.
  static ModalRoute* of(const QWidget* widget);
  bool isOpening() const;
  // 0 (closed) .. 1 (open), before curves.
  qreal progress() const { return progress_; }
  // The transition animation (linear 0 → 1, and back when closing); tests pause it and set its time.
  QVariantAnimation* transition() const { return transition_; }
  // Whether the surface shows as a snapshot right now (during a transition).
  bool isShowingSnapshot() const { return !snapshot_.isNull(); }
  // The opacity, scale and vertical offset the surface is painted with now.
  qreal surfaceOpacity() const;
  qreal surfaceScale() const;
  qreal surfaceOffset() const;

  // The value the route was closed with (none for no value); completes from the event loop.
  [[nodiscard]] QCoro::Task<std::optional<std::any>> result() const { return result_.wait(); }

  // The surface's place inside the route.
  QRect surfaceGeometry() const;

 Q_SIGNALS:
  void closing();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;

 private:
  friend class OverlayHost;
  ModalRoute(OverlayHost* host, QWidget* context, const ModalOptions& options);
  void build(const ModalBuilder& builder);
  void startOpening();
  void opened();
  void finish(std::optional<std::any> value);
  void takeSnapshot();
  void restoreFocus();
  void placeSurface();
  std::chrono::milliseconds openDuration() const;
  std::chrono::milliseconds closeDuration() const;
  void onTransition(qreal value);
  void onTransitionEnd();

  QPointer<OverlayHost> host_;
  QPointer<QObject> router_;  // whose navigation closes the route
  ModalOptions options_;
  bool reduced_ = false;
  QPointer<QWidget> surface_;
  QPointer<QWidget> previousFocus_;
  QVariantAnimation* transition_;
  qreal progress_ = 0;
  bool closing_ = false;
  bool settled_ = false;
  bool held_ = false;
  QPixmap snapshot_;
  platform::Completer<std::optional<std::any>> result_;
  // A drag of a sheet downwards.
  std::optional<QPointF> dragStart_;
  qreal dragOffset_ = 0;
};

}  // namespace corvel
