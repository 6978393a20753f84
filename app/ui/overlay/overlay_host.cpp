/*
 * Covers a window with modal routes, keeps keyboard focus and shortcuts with the top one, and
 * keeps toasts above them. OverlayHost::open() registers a route, lets the builder make its
 * surface and starts the transition; pop() and dismiss() both go through ModalRoute::finish(),
 * which posts the result, hands focus back and starts the way out. routes_ holds closing routes
 * too until their destructor reports to the host, so code asking what is open goes through
 * topRoute() or routes(). During a transition the route paints a snapshot from progress_, and the
 * live surface stays hidden.
 */
#include "app/ui/overlay/overlay_host.h"

#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"
#include "app/ui/overlay/toast.h"
#include "platform/router/router.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace corvel {

namespace {

constexpr char hostProperty[] = "corvelOverlayHost";
// The room a dialog keeps free around itself inside the window.
constexpr int dialogInsetX = 40;
constexpr int dialogInsetY = 24;
// A sheet dragged down by this share of its height closes when released.
constexpr double sheetDismissShare = 0.3;

bool inside(const QWidget* ancestor, const QWidget* widget) {
  // A widget counts as inside itself; a null on either side gives false.
  return ancestor && widget && (ancestor == widget || ancestor->isAncestorOf(widget));
}

// The widget a shortcut belongs to: a QShortcut's parent, or the first widget of a QAction.
const QWidget* shortcutOwner(QObject* object) {
  if (auto* shortcut = qobject_cast<QShortcut*>(object)) return qobject_cast<QWidget*>(shortcut->parent());
  if (auto* action = qobject_cast<QAction*>(object)) {
    for (QObject* associated : action->associatedObjects()) {
      if (auto* widget = qobject_cast<QWidget*>(associated)) return widget;
    }
  }
  // With no owner found, eventFilter() lets the shortcut through.
  return nullptr;
}

// The ease-in curve mirrored in both axes. On closing, t falls from 1 to 0, so seen in time the
// value drops slowly at first and then faster.
qreal flippedEaseIn(qreal t) { return 1.0 - easeInCubicProgress(1.0 - t); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// OverlayHost

OverlayHost::OverlayHost(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

OverlayHost* OverlayHost::of(const QWidget* context) {
  if (!context) return nullptr;
  QWidget* window = context->window();
  if (!window) return nullptr;
  // The host is a child of the window and is found again through this property, so later calls for
  // the same window return the same one.
  if (auto* existing = window->property(hostProperty).value<QObject*>()) {
    if (auto* host = qobject_cast<OverlayHost*>(existing)) return host;
  }
  auto* host = new OverlayHost(window);
  window->setProperty(hostProperty, QVariant::fromValue<QObject*>(host));
  return host;
}

ModalRoute* OverlayHost::open(QWidget* context, const ModalBuilder& builder, const ModalOptions& options) {
  auto* route = new ModalRoute(this, context, options);
  // Registered before updateFilters(), which asks topRoute(). Being on top already, the route also
  // passes the focus guard when it takes focus, and it takes it before the builder runs so as not
  // to override focus set there.
  routes_.append(route);
  updateFilters();
  route->setFocus(Qt::OtherFocusReason);
  route->build(builder);
  // The route raised itself in its constructor and so covers the toasts until they are raised
  // again.
  raiseToasts();
  route->startOpening();
  return route;
}

QList<ModalRoute*> OverlayHost::routes() const {
  QList<ModalRoute*> open;
  for (const auto& route : routes_) {
    if (route && !route->isClosing()) open.append(route);
  }
  return open;
}

ModalRoute* OverlayHost::topRoute() const {
  for (auto it = routes_.crbegin(); it != routes_.crend(); ++it) {
    // Closing routes are skipped, so the route below becomes the top one as soon as closing
    // starts, not when the animation ends.
    if (*it && !(*it)->isClosing()) return *it;
  }
  return nullptr;
}

void OverlayHost::dismissAll() {
  const QList<ModalRoute*> open = routes();
  // Goes from the top down over a copy of the list, so focus can pass to each lower route before
  // that one closes.
  for (auto it = open.crbegin(); it != open.crend(); ++it) (*it)->dismiss();
}

void OverlayHost::addToast(Toast* toast) {
  toasts_.append(toast);
  // The QPointers already read null when destroyed is emitted, so removing the null entries drops
  // the toast that went.
  connect(toast, &QObject::destroyed, this,
          [this] { toasts_.removeIf([](const QPointer<Toast>& t) { return t.isNull(); }); });
  // Setting a parent hides a widget, so show() must follow; placing comes between them so that the
  // toast first appears where it belongs.
  toast->setParent(window_);
  layoutToasts();
  toast->show();
  toast->raise();
}

QList<Toast*> OverlayHost::toasts() const {
  QList<Toast*> list;
  for (const auto& toast : toasts_) {
    if (toast) list.append(toast);
  }
  return list;
}

void OverlayHost::raiseToasts() {
  for (const auto& toast : toasts_) {
    if (toast) toast->raise();
  }
}

void OverlayHost::layoutToasts() {
  if (!window_) return;
  for (const auto& toast : toasts_) {
    if (toast) toast->place(window_->rect());
  }
}

// The route stays in routes_ while it animates out; finish() has set closing_ by now, so
// topRoute() no longer counts it.
void OverlayHost::routeClosing(ModalRoute*) { updateFilters(); }

void OverlayHost::routeGone(ModalRoute* route) {
  // The explicit comparison is needed: this runs from the route's destructor, before its QPointer
  // turns null.
  routes_.removeIf([route](const QPointer<ModalRoute>& r) { return r.isNull() || r == route; });
  updateFilters();
}

void OverlayHost::updateFilters() {
  const bool wanted = topRoute() != nullptr;
  // Acts only on the change between no open route and some. A second route opened over the first
  // returns here, which avoids a second focus connection.
  if (wanted == filtering_) return;
  filtering_ = wanted;
  if (wanted) {
    qApp->installEventFilter(this);
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });
  } else {
    qApp->removeEventFilter(this);
    disconnect(focusConnection_);
  }
}

void OverlayHost::keepFocusInside(QWidget* now) {
  ModalRoute* top = topRoute();
  // A null widget means the application lost focus; that and focus in other windows are left
  // alone.
  if (!top || !now || !window_ || now->window() != window_) return;
  if (inside(top, now)) return;
  // A toast's close button may be clicked, but focus never leaves the top route.
  top->setFocus(Qt::OtherFocusReason);
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
  // The window's filter is installed for good, the application's only while a route is open.
  // During that time the window's events pass here twice, so the work on a resize must bear
  // repeating.
  if (watched == window_) {
    if (event->type() == QEvent::Resize) {
      for (const auto& route : routes_) {
        if (route) route->setGeometry(window_->rect());
      }
      layoutToasts();
    }
    return false;
  }
  if (event->type() == QEvent::Shortcut && filtering_) {
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    // Matches F11 without modifiers; with a modifier it is another sequence and is treated like
    // other shortcuts.
    if (shortcut->key() == QKeySequence(Qt::Key_F11)) return false;
    const QWidget* owner = shortcutOwner(watched);
    if (!owner || owner->window() != window_) return false;
    ModalRoute* top = topRoute();
    if (top && !inside(top, owner)) return true;  // the pages under the route stay quiet
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// ModalRoute

ModalRoute::ModalRoute(OverlayHost* host, QWidget* context, const ModalOptions& options)
    : QWidget(host->window()), host_(host), options_(options), reduced_(animationsDisabled(context)) {
  setObjectName(options.kind == ModalKind::dialog ? QStringLiteral("modal-dialog-route")
                                                  : QStringLiteral("modal-sheet-route"));
  // Focus is given to the route in code; a click inside it must not take focus from a field.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(options.barrierLabel);
  setGeometry(host->window()->rect());
  previousFocus_ = QApplication::focusWidget();
  // Focus that was in another window is not remembered, so closing the route does not pull it from
  // there.
  if (previousFocus_ && previousFocus_->window() != host->window()) previousFocus_ = nullptr;

  transition_ = new QVariantAnimation(this);
  transition_->setStartValue(0.0);
  transition_->setEndValue(1.0);
  // Progress runs linearly; the curves are applied in surfaceOpacity(), surfaceScale() and
  // surfaceOffset(), so opening and closing can use different ones.
  transition_->setEasingCurve(QEasingCurve::Linear);
  connect(transition_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { onTransition(value.toReal()); });
  connect(transition_, &QAbstractAnimation::finished, this, &ModalRoute::onTransitionEnd);

  // A navigation that changes the pages under the route closes it. A route opened from a widget of
  // another route has no router above it: it takes the one of that route.
  platform::Router* router = platform::Router::of(context);
  if (!router) {
    if (const ModalRoute* outer = ModalRoute::of(context)) router = qobject_cast<platform::Router*>(outer->router_);
  }
  router_ = router;
  if (router) {
    // One navigation may emit several of these signals; finish() ignores all calls after the
    // first.
    connect(router, &platform::Router::pageRemoved, this, &ModalRoute::dismiss);
    connect(router, &platform::Router::pagePopped, this, &ModalRoute::dismiss);
    connect(router, &QObject::destroyed, this, &ModalRoute::dismiss);
  }
  // At progress 0 the barrier is fully transparent, yet the route already takes the pointer input
  // meant for the pages.
  raise();
  show();
}

ModalRoute::~ModalRoute() {
  if (!settled_) {
    // The window went with the route open: the caller still gets its (empty) answer.
    settled_ = true;
    // The lambda holds its own copy, because it runs from the event loop after the route is gone.
    auto completer = result_;
    QTimer::singleShot(0, qApp, [completer]() mutable { completer.setValue(std::nullopt); });
  }
  if (host_) host_->routeGone(this);
}

void ModalRoute::build(const ModalBuilder& builder) {
  QWidget* surface = builder ? builder(this) : nullptr;
  // Without a builder, or when it returns null, an empty widget stands in as the surface.
  if (!surface) surface = new QWidget;
  surface->setParent(this);
  surface_ = surface;
  // Hidden until opened(), so only the snapshot shows while the route animates.
  surface->hide();
  placeSurface();
}

ModalRoute* ModalRoute::of(const QWidget* widget) {
  // Starts at the parent, so a route passed in is never its own answer.
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* route = qobject_cast<ModalRoute*>(w)) return route;
  }
  return nullptr;
}

bool ModalRoute::isOpening() const { return !closing_ && transition_->state() == QAbstractAnimation::Running; }

std::chrono::milliseconds ModalRoute::openDuration() const {
  const OverlayHost::Timings t = host_ ? host_->timings() : OverlayHost::Timings{};
  if (options_.kind == ModalKind::sheet) return reduced_ ? std::chrono::milliseconds(0) : t.sheetOpen;
  // With reduced motion a dialog keeps a short fade (100 ms by default) without scaling, while a
  // sheet appears at once.
  return reduced_ ? t.dialogReduced : t.dialog;
}

std::chrono::milliseconds ModalRoute::closeDuration() const {
  const OverlayHost::Timings t = host_ ? host_->timings() : OverlayHost::Timings{};
  if (options_.kind == ModalKind::sheet) return reduced_ ? std::chrono::milliseconds(0) : t.sheetClose;
  return reduced_ ? t.dialogReduced : t.dialog;
}

void ModalRoute::takeSnapshot() {
  if (!surface_) return;
  // Size first, then layout, then grab: a surface never shown has not been laid out yet, and the
  // picture takes its current size.
  placeSurface();
  if (surface_->layout()) surface_->layout()->activate();
  snapshot_ = surface_->grab();
}

void ModalRoute::startOpening() {
  const auto duration = openDuration();
  // Without a duration the animation is not started at all, so its end state is set here.
  if (duration.count() <= 0) {
    progress_ = 1;
    opened();
    return;
  }
  takeSnapshot();
  transition_->setDuration(static_cast<int>(duration.count()));
  transition_->setDirection(QAbstractAnimation::Forward);
  transition_->start();
}

void ModalRoute::opened() {
  // Cleared before placeSurface(), which applies the drag offset only without a snapshot; a
  // snapshot left in place would also go on being painted behind the live surface.
  snapshot_ = QPixmap();
  if (surface_) {
    placeSurface();
    surface_->show();
  }
  update();
}

void ModalRoute::finish(std::optional<std::any> value) {
  if (closing_) return;
  // Must be set before routeClosing() and restoreFocus(): both ask topRoute(), which would
  // otherwise still return this route.
  closing_ = true;
  // From here on clicks pass through to what lies below, even while the route fades out.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  dragStart_.reset();
  if (host_) host_->routeClosing(this);
  restoreFocus();
  if (!settled_) {
    settled_ = true;
    auto completer = result_;
    // Posted through the application, so the answer arrives even if the route is deleted first; it
    // does not wait for the closing animation.
    QTimer::singleShot(0, qApp,
                       [completer, value = std::move(value)]() mutable { completer.setValue(std::move(value)); });
  }
  Q_EMIT closing();

  const auto duration = closeDuration();
  const bool wasRunning = transition_->state() == QAbstractAnimation::Running;
  transition_->stop();
  if (duration.count() <= 0 || progress_ <= 0) {
    deleteLater();
    hide();
    return;
  }
  // A route closed while opening keeps its snapshot; a fully open one dropped it in opened() and
  // needs a new picture of the live surface, taken before that is hidden.
  if (!wasRunning || snapshot_.isNull()) takeSnapshot();
  if (surface_) surface_->hide();
  // Back from where the opening stood, at the closing pace.
  transition_->setDuration(static_cast<int>(duration.count()));
  transition_->setDirection(QAbstractAnimation::Backward);
  transition_->start();
  transition_->setCurrentTime(static_cast<int>(std::lround(progress_ * duration.count())));
  update();
}

void ModalRoute::restoreFocus() {
  ModalRoute* top = host_ ? host_->topRoute() : nullptr;
  // The old focus widget is used only if no route is left or it lies in the one now on top;
  // otherwise the top route takes focus itself. With neither, focus still held by this route is
  // cleared.
  if (previousFocus_ && (!top || inside(top, previousFocus_))) {
    previousFocus_->setFocus(Qt::OtherFocusReason);
  } else if (top) {
    top->setFocus(Qt::OtherFocusReason);
  } else if (hasFocus() || (QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget()))) {
    clearFocus();
  }
}

void ModalRoute::onTransition(qreal value) {
  progress_ = value;
  update();
}

void ModalRoute::onTransitionEnd() {
  // The same signal ends both directions; closing_ tells them apart.
  if (closing_) {
    progress_ = 0;
    hide();
    deleteLater();
    return;
  }
  progress_ = 1;
  opened();
}

qreal ModalRoute::surfaceOpacity() const {
  const qreal a = std::clamp(progress_, 0.0, 1.0);
  if (options_.kind == ModalKind::sheet) return 1.0;
  if (reduced_) return a;
  // The surface fades over the first 65% of the closing and the barrier goes on alone: with 220 ms
  // the surface is gone after 143 ms. At progress 0.675 the curve is read at 0.5.
  if (closing_) return a < 0.35 ? 0.0 : flippedEaseIn((a - 0.35) / 0.65);
  return easeOutCubicProgress(a);
}

qreal ModalRoute::surfaceScale() const {
  if (options_.kind == ModalKind::sheet || reduced_ || closing_) return 1.0;
  // Only an opening dialog grows, from 96% to full size; a closing one just fades.
  return 0.96 + 0.04 * easeOutCubicProgress(std::clamp(progress_, 0.0, 1.0));
}

qreal ModalRoute::surfaceOffset() const {
  if (options_.kind != ModalKind::sheet) return 0;
  const qreal a = std::clamp(progress_, 0.0, 1.0);
  const qreal shown = closing_ ? easeInCubicProgress(a) : sheetSpringProgress(a);
  // The drag offset is added so that a sheet released while dragged down leaves from there. With a
  // height of 400 and a quarter shown, the offset is 300 before any drag.
  return (1.0 - shown) * surfaceGeometry().height() + dragOffset_;
}

QRect ModalRoute::surfaceGeometry() const {
  if (!surface_) return {};
  const QRect area = rect();
  const QSize hint = surface_->sizeHint();
  const QSize minimum = surface_->minimumSize();
  const QSize maximum = surface_->maximumSize();
  auto naturalHeight = [&](int width) {
    const int natural = surface_->hasHeightForWidth() ? surface_->heightForWidth(width) : hint.height();
    // Never less than the minimum size hint, even if the height for this width comes out smaller.
    return std::max(natural, surface_->minimumSizeHint().height());
  };
  if (options_.kind == ModalKind::sheet) {
    const int width = std::min({OverlayHost::sheetMaxWidth, area.width(), maximum.width()});
    const double share = options_.scrollControlled
                             ? OverlayHost::sheetMaxHeightFactor
                             : std::min(OverlayHost::sheetMaxHeightFactor, OverlayHost::sheetStandardHeightFactor);
    // In a window 800 high the cap is 704 with scrollControlled and 450 without, or the surface's
    // own maximum if that is lower.
    const int cap = std::min(static_cast<int>(std::floor(area.height() * share)), maximum.height());
    // The lower bound is cut to the cap because std::clamp needs its bounds in order; in a small
    // window the cap beats the minimum height.
    const int height = std::clamp(naturalHeight(width), std::min(minimum.height(), cap), cap);
    // QRect::bottom() is the last row inside, hence the + 1 to sit flush with the window's edge.
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height};
  }
  const QRect room = area.adjusted(dialogInsetX, dialogInsetY, -dialogInsetX, -dialogInsetY);
  const int roomWidth = std::max(room.width(), 0);
  const int roomHeight = std::max(room.height(), 0);
  // A maximum width set on the surface is taken as the wanted width, otherwise the size hint
  // decides. A maximum of 480 gives 480 in a window 800 wide, but 320 in one 400 wide, where the
  // insets leave no more.
  int width = maximum.width() < QWIDGETSIZE_MAX ? maximum.width() : hint.width();
  width = std::clamp(width, std::min(minimum.width(), roomWidth), roomWidth);
  const int cap = std::min(maximum.height(), roomHeight);
  const int height = std::clamp(naturalHeight(width), std::min(minimum.height(), cap), cap);
  return {area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height};
}

void ModalRoute::placeSurface() {
  if (!surface_) return;
  QRect geometry = surfaceGeometry();
  // Only the live surface is moved by the drag; while a snapshot is painted, surfaceOffset() adds
  // it instead.
  if (options_.kind == ModalKind::sheet && !closing_ && snapshot_.isNull()) {
    geometry.translate(0, static_cast<int>(std::lround(dragOffset_)));
  }
  surface_->setGeometry(geometry);
}

void ModalRoute::resizeEvent(QResizeEvent*) { placeSurface(); }

bool ModalRoute::event(QEvent* event) {
  // The route has no layout of its own, so a surface whose size hint changes is placed again here.
  if (event->type() == QEvent::LayoutRequest) placeSurface();
  return QWidget::event(event);
}

void ModalRoute::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const qreal barrier = std::clamp(progress_, 0.0, 1.0);
  QColor color = QColor::fromRgba(OverlayHost::barrierColor);
  color.setAlphaF(color.alphaF() * barrier);
  p.fillRect(rect(), color);
  // Without a snapshot only the barrier is painted; the live surface is a child and draws itself.
  if (snapshot_.isNull()) return;
  const QRect target = surfaceGeometry();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(surfaceOpacity());
  const qreal scale = surfaceScale();
  const QPointF centre = QRectF(target).center();
  // Moves the origin to the target's centre, scales there and steps back by half the size, so the
  // picture grows around its centre.
  p.translate(centre.x(), centre.y() + surfaceOffset());
  p.scale(scale, scale);
  p.translate(-target.width() / 2.0, -target.height() / 2.0);
  p.drawPixmap(QPointF(0, 0), snapshot_);
}

void ModalRoute::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (closing_) return;
  const QPoint pos = event->position().toPoint();
  if (surface_ && surface_->geometry().contains(pos)) {
    // Only presses that the surface's widgets did not take arrive here, so a drag starts on the
    // passive parts of a sheet.
    if (options_.kind == ModalKind::sheet && event->button() == Qt::LeftButton && !held_) {
      dragStart_ = event->position();
    }
    return;
  }
  if (held_) return;
  // A sheet closes on a barrier press whatever barrierDismissible says.
  if ((options_.barrierDismissible || options_.kind == ModalKind::sheet) && event->button() == Qt::LeftButton) {
    dismiss();
  }
}

void ModalRoute::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!dragStart_ || closing_) return;
  // Never negative, so a sheet cannot be pulled above its resting place.
  dragOffset_ = std::max<qreal>(0, event->position().y() - dragStart_->y());
  placeSurface();
}

void ModalRoute::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!dragStart_) return;
  dragStart_.reset();
  const int height = surfaceGeometry().height();
  // A sheet 400 high closes from a drag of 120 px. One that became held during the drag goes back
  // to its place.
  if (!held_ && height > 0 && dragOffset_ >= sheetDismissShare * height) {
    dismiss();
    return;
  }
  dragOffset_ = 0;
  placeSurface();
}

void ModalRoute::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    // Escape is accepted even when it closes nothing, so it does not reach the window. Repeats are
    // ignored, so keeping the key down cannot close a stack of routes.
    if (!event->isAutoRepeat() && !held_) dismiss();
    return;
  }
  // Other keys the surface leaves alone go on to the window (F11 for full screen); the pages are
  // siblings of the route, so they never see them.
  QWidget::keyPressEvent(event);
}

bool ModalRoute::focusNextPrevChild(bool next) {
  // Tab cycles through the focusable widgets of the surface only.
  QList<QWidget*> chain;
  if (surface_ && surface_->isVisible()) {
    for (QWidget* w : surface_->findChildren<QWidget*>()) {
      if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
        chain.append(w);
      }
    }
  }
  // True although nothing moved: false would let Tab go on to widgets outside the route. This is
  // also the case during a transition, while the surface is hidden.
  if (chain.isEmpty()) return true;
  // Order them as the window's focus chain does.
  QList<QWidget*> ordered;
  QWidget* w = chain.first();
  // The focus chain is a ring through the whole window; the walk stops on returning to its start,
  // and the guard bounds it if it never does.
  for (int guard = 0; guard < 10000; ++guard) {
    if (chain.contains(w) && !ordered.contains(w)) ordered.append(w);
    w = w->nextInFocusChain();
    if (w == chain.first()) break;
  }
  for (QWidget* c : chain) {
    if (!ordered.contains(c)) ordered.append(c);
  }
  QWidget* current = QApplication::focusWidget();
  qsizetype index = ordered.indexOf(current);
  // With focus on the route itself, Tab goes to the first widget and Shift+Tab to the last.
  if (index < 0) index = next ? -1 : 0;
  const qsizetype count = ordered.size();
  // The added count keeps the remainder from being negative: with three widgets, going back from 0
  // gives 2, and going on from 2 gives 0.
  const qsizetype target = ((next ? index + 1 : index - 1) % count + count) % count;
  ordered[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

}  // namespace corvel
