#pragma once
// The widget in which one stack of pages is shown: the router's own widget, or the area inside a
// shell. Every page fills it; only the page on top is shown, the covered ones are hidden and keep
// their state. A page change runs as a painted overlay over the new page.

#include "platform/router/route.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace corvel::platform {

class Router;
class TransitionOverlay;

class Navigator final : public QWidget {
  Q_OBJECT
 public:
  // A root navigator also turns the mouse back button and Alt+Left over it into the system back.
  Navigator(Router* router, bool root, QWidget* parent = nullptr);
  ~Navigator() override;

  Router* router() const { return router_; }

  // Takes `page` in, hidden.
  void addPage(QWidget* page);
  // Before the stack changes: ends a running change and keeps a picture of what is shown now, to
  // animate from (only when `snapshot`, the widget is shown and not empty).
  void beginChange(bool snapshot);
  // Shows `top` and hides every other page; animates from the picture of beginChange when `animate`.
  void showTop(QWidget* top, const PageTransition& transition, bool reverse, bool animate);
  void finishTransition();
  bool isAnimating() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void endTransition();
  bool coversWidget(const QObject* object) const;

  QPointer<Router> router_;
  bool root_;
  TransitionOverlay* overlay_;
  QVariantAnimation* animation_;
  QPixmap before_;
};

}  // namespace corvel::platform
