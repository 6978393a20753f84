/*
 * Owns the nodes of one container and keeps the graph between them current. A change marks direct
 * dependents dirty, ends their builds and queues their keys; a flush then rebuilds those that a
 * listener or awaiter needs, disposes unused auto-dispose nodes and deletes retired notifiers, in
 * that order. A read does not wait for the flush, since ensureFresh() rebuilds on the spot. The
 * queues hold keys because a node may be gone when its turn comes. Ref, links and subscriptions
 * reach the core through a scope or record whose node pointer is cleared when the build or node
 * ends.
 */
#include "platform/reactive/provider_container.h"

#include "platform/async/microtask.h"
#include "platform/async/uncaught_error.h"

#include <QCoreApplication>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace corvel::platform {
namespace detail {
namespace {

const QString providerTag = QStringLiteral("[provider] ");

template <typename T>
void eraseOne(std::vector<T>& items, const T& item) {
  const auto found = std::find(items.begin(), items.end(), item);
  if (found != items.end()) items.erase(found);
}

}  // namespace

NodeBase::NodeBase(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta)
    : core(core), key(std::move(key)), meta(std::move(meta)) {}

ContainerCore::ContainerCore(ProviderContainer& owner, std::vector<OverrideData> overrides)
    : owner_(owner), overrides_(std::move(overrides)) {}

ContainerCore::~ContainerCore() {
  // Set first: dispose callbacks run below, and from now on they cannot schedule a flush,
  // invalidate a node or obtain one.
  disposing_ = true;
  std::vector<NodeBase*> all;
  all.reserve(nodes_.size());
  for (const auto& [key, node] : nodes_) all.push_back(node.get());
  // Reverse order of creation; a node whose first build never returned counts as the newest.
  std::sort(all.begin(), all.end(), [](const NodeBase* a, const NodeBase* b) {
    // ~quint64{0} is the largest value, so orders 1 and 3 and one unbuilt node are taken as
    // unbuilt, 3, 1.
    const quint64 left = a->built ? a->order : ~quint64{0};
    const quint64 right = b->built ? b->order : ~quint64{0};
    return left > right;
  });
  for (NodeBase* node : all) {
    node->disposed = true;
    unmount(node);
    node->discard();
    for (const auto& record : node->listeners) record->node = nullptr;
    node->listeners.clear();
  }
  // Nodes stay allocated until the loop is over, since unmounting one calls removeListener() on
  // others.
  nodes_.clear();
  retired_.clear();
  // The awaiters of providers that were still loading (a retry pending, say) learn of the disposal
  // now that every node is gone.
  for (std::function<void()>& resolve : std::exchange(disposalResolutions_, {})) resolve();
}

// During teardown the awaiters are held back until the nodes are gone. Otherwise, given an
// application object, they resume in a microtask and not in the middle of dispose().
void ContainerCore::resolveDiscarded(std::function<void()> resolve) {
  if (disposing_) {
    disposalResolutions_.push_back(std::move(resolve));
  } else if (QCoreApplication::instance()) {
    scheduleMicrotask(std::move(resolve));
  } else {
    resolve();
  }
}

void ContainerCore::checkUsable() const {
  if (disposing_) throw ProviderDisposedError(QStringLiteral("the provider container is disposed"));
}

NodeBase* ContainerCore::find(const ProviderKey& key) const {
  const auto found = nodes_.find(key);
  return found == nodes_.end() ? nullptr : found->second.get();
}

NodeBase* ContainerCore::obtain(const ProviderKey& key, const std::shared_ptr<const RecipeBase>& recipe) {
  checkUsable();
  // An existing node wins, so the recipe and the overrides matter only when a node is created.
  if (NodeBase* existing = find(key)) return existing;
  std::shared_ptr<const RecipeBase> chosen = recipe;
  const OverrideData* member = nullptr;
  const OverrideData* family = nullptr;
  // There is no early exit, so the last matching override counts, and one for the exact key beats
  // one for the family.
  for (const OverrideData& candidate : overrides_) {
    if (!candidate.wholeFamily && candidate.key == key) member = &candidate;
    if (candidate.wholeFamily && key.arg && candidate.key.id == key.id) family = &candidate;
  }
  if (member) {
    chosen = member->recipeFor(key);
  } else if (family) {
    chosen = family->recipeFor(key);
  }
  std::unique_ptr<NodeBase> node = chosen->createNode(*this, key);
  NodeBase* created = node.get();
  nodes_.emplace(key, std::move(node));
  return created;
}

void ContainerCore::ensureFresh(NodeBase* node) {
  checkUsable();
  if (node->disposed) throw ProviderDisposedError("provider " + node->name() + " is disposed");
  if (node->building) throw ProviderCycleError(node->name());
  if (node->built) {
    // Dependencies go first, since rebuilding one may mark this node dirty. If A watches B, B
    // watches C and C is dirty, reading A rebuilds C, then B if the change reached it, then A by
    // the same rule. The list is copied because it can change on the way.
    const std::vector<NodeBase*> dependencies = node->dependencies;
    for (NodeBase* dependency : dependencies) ensureFresh(dependency);
  }
  if (!node->built || node->dirty) node->rebuild();
}

void ContainerCore::invalidate(NodeBase* node, Invalidation how) {
  if (disposing_ || node->disposed) return;
  if (!node->built && !node->building) return;
  // Recorded even when the node is already dirty, so a later, stronger cause still counts for the
  // one rebuild.
  node->pending = strongest(node->pending, how);
  if (node->dirty) return;
  // Set before unmount(), so a callback that invalidates this node again stops at the check above.
  node->dirty = true;
  // A build in progress finishes; the rebuild follows at the end of the turn.
  if (!node->building) unmount(node);
  rebuildQueue_.push_back(node->key);
  scheduleFlush();
}

void ContainerCore::invalidateTarget(const ProviderKey& key, bool wholeFamily, Invalidation how) {
  if (disposing_) return;
  if (!wholeFamily) {
    if (NodeBase* node = find(key)) invalidate(node, how);
    return;
  }
  // Keys are collected first, because invalidate() runs callbacks that may add nodes to the map.
  std::vector<ProviderKey> members;
  for (const auto& [memberKey, node] : nodes_) {
    if (memberKey.id == key.id && memberKey.arg) members.push_back(memberKey);
  }
  for (const ProviderKey& member : members) {
    if (NodeBase* node = find(member)) invalidate(node, how);
  }
}

bool ContainerCore::exists(const ProviderKey& key, bool wholeFamily) const {
  if (!wholeFamily) return find(key) != nullptr;
  return std::any_of(nodes_.begin(), nodes_.end(),
                     [&key](const auto& entry) { return entry.first.id == key.id && entry.first.arg; });
}

bool ContainerCore::dependsOn(const NodeBase* node, const NodeBase* target) const {
  // The recursion ends because addDependency() lets no cycle into the graph.
  for (const NodeBase* dependency : node->dependencies) {
    if (dependency == target || dependsOn(dependency, target)) return true;
  }
  return false;
}

void ContainerCore::addDependency(NodeBase* dependent, NodeBase* dependency) {
  // Checked before the edge is added. If B already watches A and A now watches B, dependsOn(B, A)
  // is true and the watch throws.
  if (dependent == dependency || dependsOn(dependency, dependent)) {
    throw ProviderCycleError(dependent->name());
  }
  // Watching twice gives one edge, so dropDependencies() has a single entry to erase.
  if (std::find(dependent->dependencies.begin(), dependent->dependencies.end(), dependency) !=
      dependent->dependencies.end()) {
    return;
  }
  dependent->dependencies.push_back(dependency);
  dependency->dependents.push_back(dependent);
}

void ContainerCore::dropDependencies(NodeBase* node) {
  const std::vector<NodeBase*> dependencies = std::exchange(node->dependencies, {});
  for (NodeBase* dependency : dependencies) {
    eraseOne(dependency->dependents, node);
    released(dependency);
  }
}

void ContainerCore::dependencyChanged(NodeBase* node) {
  const std::vector<NodeBase*> dependents = node->dependents;
  for (NodeBase* dependent : dependents) invalidate(dependent, node->propagation);
}

void ContainerCore::addListener(NodeBase* node, const std::shared_ptr<ListenerRecordBase>& record) {
  node->listeners.push_back(record);
  record->node = node;
}

void ContainerCore::removeListener(const std::shared_ptr<ListenerRecordBase>& record) {
  NodeBase* node = record->node;
  if (!node) return;
  record->node = nullptr;
  eraseOne(node->listeners, record);
  released(node);
}

void ContainerCore::unmount(NodeBase* node) {
  const std::shared_ptr<BuildScope> scope = node->scope;
  if (!scope || !scope->mounted()) return;
  // Cleared before the callbacks run, so using the old Ref inside one throws instead of reaching a
  // build that is over.
  scope->node = nullptr;
  scope->keepAliveLinks = 0;
  const auto callbacks = std::exchange(scope->disposeCallbacks, {});
  const auto subscriptions = std::exchange(scope->subscriptions, {});
  for (const auto& callback : callbacks) {
    try {
      callback();
    } catch (...) {
      reportUncaughtError(providerTag, std::current_exception());
    }
  }
  for (const auto& record : subscriptions) removeListener(record);
  released(node);
}

void ContainerCore::released(NodeBase* node) {
  if (disposing_ || node->disposed || !node->autoDispose()) return;
  // This makes the node a candidate only; the flush checks inUse(), so one that is picked up again
  // in time stays.
  disposeCandidates_.push_back(node->key);
  scheduleFlush();
}

void ContainerCore::retire(std::unique_ptr<QObject> object) {
  retired_.push_back(std::move(object));
  scheduleFlush();
}

bool ContainerCore::retries(const NodeBase* node, const std::exception_ptr& error) const {
  if (disposing_ || !error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const std::logic_error&) {
    return false;
  } catch (const NotRetried&) {
    return false;
  } catch (...) {
  }
  // The same exception object held by another provider: it came from there.
  return std::none_of(nodes_.begin(), nodes_.end(), [node, &error](const auto& entry) {
    // Equality of exception_ptr is about the exception object, not its type or text, so two
    // providers that fail with similar errors of their own can both retry.
    return entry.second.get() != node && entry.second->heldError() == error;
  });
}

void ContainerCore::defer(std::function<void()> task) { scheduleMicrotask(std::move(task), &owner_); }

// Requests made before the flush runs share it. The flag is cleared as flush() starts, so work
// that arises during it can schedule another.
void ContainerCore::scheduleFlush() {
  if (flushScheduled_ || disposing_) return;
  flushScheduled_ = true;
  scheduleMicrotask([this] { flush(); }, &owner_);
}

// Decides on disposal, so a mere dependent or a keep-alive link is enough.
bool ContainerCore::inUse(const NodeBase* node) const {
  return !node->listeners.empty() || !node->dependents.empty() || node->waiting() > 0 ||
         (node->scope && node->scope->mounted() && node->scope->keepAliveLinks > 0);
}

// Decides on rebuilding. A dependent counts only if its chain leads to a listener or awaiter; a
// keep-alive link alone keeps the node but does not cause a rebuild.
bool ContainerCore::needed(const NodeBase* node) const {
  if (!node->listeners.empty() || node->waiting() > 0) return true;
  return std::any_of(node->dependents.begin(), node->dependents.end(),
                     [this](const NodeBase* dependent) { return needed(dependent); });
}

void ContainerCore::flush() {
  flushScheduled_ = false;
  if (disposing_) return;

  // Providers still invalidated and still watched are rebuilt, each once in this turn; one that
  // is invalidated again after its rebuild waits for the next turn.
  std::unordered_set<const NodeBase*> rebuilt;
  std::deque<ProviderKey> nextTurn;
  while (!rebuildQueue_.empty()) {
    ProviderKey key = std::move(rebuildQueue_.front());
    rebuildQueue_.pop_front();
    NodeBase* node = find(key);
    if (!node || !node->dirty) continue;
    // Without this, two providers that invalidate each other could keep the loop running forever.
    if (rebuilt.contains(node)) {
      nextTurn.push_back(std::move(key));
      continue;
    }
    if (!needed(node)) continue;  // stays invalidated until it is read
    rebuilt.insert(node);
    try {
      ensureFresh(node);
    } catch (...) {
      reportUncaughtError(providerTag, std::current_exception());
    }
  }

  // Auto-dispose providers that nothing uses any more. Disposing one may free its dependencies.
  while (!disposeCandidates_.empty()) {
    const std::vector<ProviderKey> candidates = std::exchange(disposeCandidates_, {});
    for (const ProviderKey& key : candidates) {
      NodeBase* node = find(key);
      if (node && node->autoDispose() && !node->building && !inUse(node)) dispose(node);
    }
  }

  // Comes after the rebuilds and disposals, as both can retire notifiers.
  retired_.clear();

  for (ProviderKey& key : nextTurn) rebuildQueue_.push_back(std::move(key));
  if (!rebuildQueue_.empty() || !disposeCandidates_.empty() || !retired_.empty()) scheduleFlush();
}

void ContainerCore::dispose(NodeBase* node) {
  // Set first, so released() and invalidate() ignore the node while its callbacks run.
  node->disposed = true;
  unmount(node);
  node->discard();
  dropDependencies(node);
  // Dependents and listener records are unhooked so that neither keeps a pointer to the freed
  // node.
  for (NodeBase* dependent : node->dependents) eraseOne(dependent->dependencies, node);
  for (const auto& record : node->listeners) record->node = nullptr;
  const auto found = nodes_.find(node->key);
  if (found == nodes_.end()) return;
  // Taken out of the map before it is destroyed, so code run by its destructor finds the map
  // without it.
  std::unique_ptr<NodeBase> owned = std::move(found->second);
  nodes_.erase(found);
}

}  // namespace detail

// ---- Ref, links, subscriptions ---------------------------------------------------------------

detail::ContainerCore& Ref::core() const {
  if (!mounted()) {
    throw ProviderDisposedError(QStringLiteral("a provider reference was used after its build ended"));
  }
  return *scope_->core;
}

detail::NodeBase& Ref::self() const {
  core();
  return *scope_->node;
}

void Ref::invalidate(const AnyProvider& provider) const {
  core().invalidateTarget(provider.key(), provider.isFamily(), detail::Invalidation::reset);
}

void Ref::refresh(const AnyProvider& provider) const {
  core().invalidateTarget(provider.key(), provider.isFamily(), detail::Invalidation::refresh);
}

bool Ref::exists(const AnyProvider& provider) const { return core().exists(provider.key(), provider.isFamily()); }

void Ref::invalidateSelf() const { core().invalidate(&self(), detail::Invalidation::reset); }

void Ref::onDispose(std::function<void()> callback) const {
  core();
  if (callback) scope_->disposeCallbacks.push_back(std::move(callback));
}

KeepAliveLink Ref::keepAlive() const {
  core();
  // The count belongs to this build; unmount() sets it to zero, so a link does not carry over to a
  // rebuild.
  ++scope_->keepAliveLinks;
  return KeepAliveLink(scope_);
}

ProviderContainer& Ref::container() const { return core().owner(); }

void KeepAliveLink::close() {
  // Emptied on the first call, so a second close() does nothing and a link is counted down once.
  const std::shared_ptr<detail::BuildScope> scope = std::exchange(scope_, {}).lock();
  if (!scope || !scope->mounted()) return;
  // With two links, the first close leaves 1 and changes nothing; the second reaches 0 and offers
  // the node for disposal.
  if (--scope->keepAliveLinks <= 0) {
    scope->keepAliveLinks = 0;
    scope->core->released(scope->node);
  }
}

bool KeepAliveLink::isActive() const {
  const auto scope = scope_.lock();
  return scope && scope->mounted();
}

void ProviderSubscriptionBase::close() {
  const std::shared_ptr<detail::ListenerRecordBase> record = std::exchange(record_, {});
  // record->node is null once the provider or its container is gone, and then there is nothing to
  // remove.
  if (record && record->node) record->node->core.removeListener(record);
}

// ---- the container ---------------------------------------------------------------------------

namespace {

std::vector<detail::OverrideData> overrideData(std::vector<Override> overrides) {
  std::vector<detail::OverrideData> data;
  data.reserve(overrides.size());
  for (Override& entry : overrides) data.push_back(entry.data());
  return data;
}

}  // namespace

ProviderContainer::ProviderContainer(std::vector<Override> overrides, QObject* parent)
    : QObject(parent), core_(std::make_unique<detail::ContainerCore>(*this, overrideData(std::move(overrides)))) {}

// The core goes with the members, while this object is still whole.
ProviderContainer::~ProviderContainer() = default;

void ProviderContainer::invalidate(const AnyProvider& provider) {
  core_->invalidateTarget(provider.key(), provider.isFamily(), detail::Invalidation::reset);
}

void ProviderContainer::refresh(const AnyProvider& provider) {
  core_->invalidateTarget(provider.key(), provider.isFamily(), detail::Invalidation::refresh);
}

void ProviderContainer::setScheduler(Scheduler& scheduler) { core_->setScheduler(scheduler); }

bool ProviderContainer::exists(const AnyProvider& provider) const {
  return core_->exists(provider.key(), provider.isFamily());
}

}  // namespace corvel::platform
