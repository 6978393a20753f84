/*
 * Finds a view's container by walking up its parents, and reruns the view's update function when a
 * watched provider changes. A change calls scheduleUpdate(), which queues a microtask for
 * update(); the watch() calls made there mark the subscriptions still in use, and the others are
 * dropped afterwards.
 */
#include "platform/reactive/consumer.h"

#include "platform/async/microtask.h"
#include "platform/async/uncaught_error.h"

#include <QVariant>
#include <stdexcept>

namespace corvel::platform {
namespace {

// Dynamic property of the root view of a provider scope.
constexpr char scopeProperty[] = "corvelProviderContainer";

}  // namespace

void setProviderScope(QWidget* root, ProviderContainer& container) {
  if (!root) throw std::logic_error("setProviderScope: no root view");
  root->setProperty(scopeProperty, QVariant::fromValue(QPointer<ProviderContainer>(&container)));
}

ProviderContainer* providerContainerOf(const QWidget* view) {
  for (const QWidget* widget = view; widget; widget = widget->parentWidget()) {
    const QVariant value = widget->property(scopeProperty);
    // The nearest scope decides: if its container is gone the result is null, and outer scopes are
    // not tried.
    if (value.isValid()) return value.value<QPointer<ProviderContainer>>().data();
  }
  return nullptr;
}

Consumer::Consumer(QWidget* view, std::function<void()> update)
    : view_(view), hasView_(view != nullptr), update_(std::move(update)), context_(std::make_unique<QObject>()) {}

Consumer::Consumer(ProviderContainer& container, QWidget* view, std::function<void()> update)
    : view_(view),
      hasView_(view != nullptr),
      container_(&container),
      update_(std::move(update)),
      context_(std::make_unique<QObject>()) {}

Consumer::~Consumer() {
  // Goes first, so that no queued update can run while the subscriptions are taken down.
  context_.reset();
  listens_.clear();
  watches_.clear();
}

ProviderContainer& Consumer::container() {
  if (!container_ && view_) container_ = providerContainerOf(view_);
  if (!container_) {
    throw std::logic_error(std::string("Consumer: no provider container for the view (") +
                           (view_ ? view_->metaObject()->className() : "no view") + ")");
  }
  return *container_;
}

void Consumer::scheduleUpdate() {
  if (pending_) return;
  pending_ = true;
  scheduleMicrotask(
      [this] {
        // A direct update() clears pending_, which turns the queued call into a no-op.
        if (pending_) update();
      },
      context_.get());
}

void Consumer::update() {
  pending_ = false;
  // hasView_ tells a consumer made without a view, which still updates, from one whose view was
  // destroyed.
  if (!update_ || (hasView_ && !view_)) return;
  if (updating_) {  // asked from inside the update itself: once more afterwards
    scheduleUpdate();
    return;
  }
  // If A and B were watched before and this run watches A alone, B stays unmarked and is erased
  // below.
  for (auto& [provider, watch] : watches_) watch.used = false;
  updating_ = true;
  try {
    update_();
  } catch (...) {
    reportUncaughtError(QStringLiteral("[view] "), std::current_exception());
  }
  updating_ = false;
  std::erase_if(watches_, [](const auto& entry) { return !entry.second.used; });
}

}  // namespace corvel::platform
