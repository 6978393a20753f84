#pragma once
// Internals of the provider container: the node that holds one provider's state in one container,
// the scope of one build, listener records and the container core. Only platform/reactive uses
// these; the doors of the room are provider.h, provider_container.h and consumer.h.

#include "platform/async/scheduler.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_errors.h"

#include <QHashFunctions>
#include <QObject>
#include <QString>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvel::platform {

class ProviderContainer;

namespace detail {

// ---- identity --------------------------------------------------------------------------------

// The argument of a family member, compared and hashed by value.
class ArgBase {
 public:
  virtual ~ArgBase() = default;
  virtual bool equals(const ArgBase& other) const = 0;
  virtual std::size_t hash() const = 0;
};

template <typename Arg>
std::size_t hashArg(const Arg& arg) {
  if constexpr (requires { qHash(arg, std::size_t{0}); }) {
    return static_cast<std::size_t>(qHash(arg, std::size_t{0}));
  } else {
    return std::hash<Arg>{}(arg);
  }
}

template <typename Arg>
class ArgHolder final : public ArgBase {
 public:
  explicit ArgHolder(Arg value) : value(std::move(value)) {}
  bool equals(const ArgBase& other) const override {
    const auto* same = dynamic_cast<const ArgHolder*>(&other);
    return same && same->value == value;
  }
  std::size_t hash() const override { return hashArg(value); }
  const Arg value;
};

// A provider in a container: the provider's (or family's) identity, and for a family member its
// argument.
struct ProviderKey {
  const void* id = nullptr;
  std::shared_ptr<const ArgBase> arg;

  bool operator==(const ProviderKey& other) const {
    if (id != other.id) return false;
    if (!arg || !other.arg) return !arg && !other.arg;
    return arg->equals(*other.arg);
  }
  std::size_t hash() const {
    const std::size_t base = std::hash<const void*>{}(id);
    return arg ? base ^ (arg->hash() + 0x9e3779b97f4a7c15ull + (base << 6) + (base >> 2)) : base;
  }
};

struct ProviderKeyHash {
  std::size_t operator()(const ProviderKey& key) const { return key.hash(); }
};

struct ProviderMeta {
  QString name;
  bool autoDispose = false;
};

class NodeBase;
class ContainerCore;

// How to make the node of a provider.
class RecipeBase {
 public:
  virtual ~RecipeBase() = default;
  virtual std::unique_ptr<NodeBase> createNode(ContainerCore& core, const ProviderKey& key) const = 0;
};

// A replacement of a provider (or of every member of a family) given at container creation.
struct OverrideData {
  ProviderKey key;
  bool wholeFamily = false;
  std::function<std::shared_ptr<const RecipeBase>(const ProviderKey& member)> recipeFor;
};

// ---- listeners, scopes -----------------------------------------------------------------------

class ListenerRecordBase {
 public:
  virtual ~ListenerRecordBase() = default;
  NodeBase* node = nullptr;  // null once closed or once the provider was disposed
};

template <typename State>
class ListenerRecord final : public ListenerRecordBase {
 public:
  std::function<void(const std::optional<State>& previous, const State& next)> listener;
};

// One build of one provider. References (Ref), keep-alive links, onDispose callbacks and the
// subscriptions a build made belong to it; it ends when the provider is rebuilt, invalidated or
// disposed, and then node is null.
class BuildScope {
 public:
  BuildScope(ContainerCore& core, NodeBase* node) : core(&core), node(node) {}

  bool mounted() const { return node != nullptr; }

  ContainerCore* core;  // valid only while mounted
  NodeBase* node;
  std::vector<std::function<void()>> disposeCallbacks;
  std::vector<std::shared_ptr<ListenerRecordBase>> subscriptions;
  int keepAliveLinks = 0;
};

// ---- nodes -----------------------------------------------------------------------------------

// What the next build keeps of the last value: a retry (of a failed load) keeps the loading state
// with its error, a refresh keeps the value visible while loading, a reset discards it.
enum class Invalidation { none, retry, refresh, reset };

inline Invalidation strongest(Invalidation a, Invalidation b) { return a > b ? a : b; }

class NodeBase {
 public:
  NodeBase(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta);
  virtual ~NodeBase() = default;
  NodeBase(const NodeBase&) = delete;
  NodeBase& operator=(const NodeBase&) = delete;

  const QString& name() const { return meta->name; }
  bool autoDispose() const { return meta->autoDispose; }

  // Builds again in place (the first build too) and tells listeners and dependents.
  virtual void rebuild() = 0;
  // Releases what the kind holds (notifier, awaiters) when the node is disposed.
  virtual void discard() = 0;
  // Awaiters of the current value.
  virtual int waiting() const { return 0; }
  // The error the provider holds now (a failed build or load), null when none.
  virtual std::exception_ptr heldError() const = 0;

  ContainerCore& core;
  const ProviderKey key;
  const std::shared_ptr<const ProviderMeta> meta;
  quint64 order = 0;  // position in creation order, set when the first build has returned
  std::shared_ptr<BuildScope> scope;
  std::vector<NodeBase*> dependencies;  // the providers the current build watches
  std::vector<NodeBase*> dependents;    // the providers whose build watches this one
  std::vector<std::shared_ptr<ListenerRecordBase>> listeners;
  bool built = false;
  bool building = false;
  bool disposed = false;
  bool dirty = false;
  Invalidation pending = Invalidation::none;
  // How the last change reaches the dependents: a refresh travels on as a refresh, everything
  // else (a new value, a reset) resets them.
  Invalidation propagation = Invalidation::reset;
  quint64 notifications = 0;
};

// ---- the container core ----------------------------------------------------------------------

class ContainerCore {
 public:
  ContainerCore(ProviderContainer& owner, std::vector<OverrideData> overrides);
  ~ContainerCore();
  ContainerCore(const ContainerCore&) = delete;
  ContainerCore& operator=(const ContainerCore&) = delete;

  ProviderContainer& owner() const { return owner_; }

  // Throws ProviderDisposedError while the container is being disposed.
  void checkUsable() const;

  NodeBase* find(const ProviderKey& key) const;
  // The node of key, created (not yet built) from the override or from recipe when absent.
  NodeBase* obtain(const ProviderKey& key, const std::shared_ptr<const RecipeBase>& recipe);
  // Builds the node when it never was, and rebuilds it (its dependencies first) when it was
  // invalidated. Throws ProviderCycleError for a node that is being built.
  void ensureFresh(NodeBase* node);

  void invalidate(NodeBase* node, Invalidation how);
  void invalidateTarget(const ProviderKey& key, bool wholeFamily, Invalidation how);
  bool exists(const ProviderKey& key, bool wholeFamily) const;

  void addDependency(NodeBase* dependent, NodeBase* dependency);
  void dropDependencies(NodeBase* node);
  void dependencyChanged(NodeBase* node);

  void addListener(NodeBase* node, const std::shared_ptr<ListenerRecordBase>& record);
  void removeListener(const std::shared_ptr<ListenerRecordBase>& record);

  // Ends the node's current build: onDispose callbacks, links and the build's subscriptions.
  void unmount(NodeBase* node);
  // The node may have lost its last user: an auto-dispose node is checked at the end of the turn.
  void released(NodeBase* node);
  // A notifier that was replaced; destroyed at the end of the turn, not while it may be running.
  void retire(std::unique_ptr<QObject> object);
  // Runs `task` at the end of the current turn (dropped when the container goes first).
  void defer(std::function<void()> task);

  quint64 nextOrder() { return ++orders_; }

  // The timers of the container: the retries of failed loads. systemScheduler() unless a test set
  // another (ProviderContainer::setScheduler).
  Scheduler& scheduler() const { return scheduler_ ? *scheduler_ : systemScheduler(); }
  void setScheduler(Scheduler& scheduler) { scheduler_ = &scheduler; }
  // Whether a load of `node` that failed with `error` is built again: not for std::logic_error,
  // not for a NotRetried error, and not for an error that another provider holds (a failed
  // dependency retries itself, or failed for good).
  bool retries(const NodeBase* node, const std::exception_ptr& error) const;
  // Tells a discarded node's awaiters of its end: at the end of the container's disposal while it
  // is being disposed (a later turn may never come: the end of the program), otherwise in the next
  // turn.
  void resolveDiscarded(std::function<void()> resolve);

 private:
  void scheduleFlush();
  void flush();
  void dispose(NodeBase* node);
  bool needed(const NodeBase* node) const;
  bool inUse(const NodeBase* node) const;
  bool dependsOn(const NodeBase* node, const NodeBase* target) const;

  ProviderContainer& owner_;
  std::vector<OverrideData> overrides_;
  std::unordered_map<ProviderKey, std::unique_ptr<NodeBase>, ProviderKeyHash> nodes_;
  std::deque<ProviderKey> rebuildQueue_;
  std::vector<ProviderKey> disposeCandidates_;
  std::vector<std::unique_ptr<QObject>> retired_;
  bool flushScheduled_ = false;
  bool disposing_ = false;
  std::vector<std::function<void()>> disposalResolutions_;
  quint64 orders_ = 0;
  Scheduler* scheduler_ = nullptr;
};

// A failed load is built again up to this many times, the n-th time (from 0) after
// firstRetryDelay × 2^n: 200 ms, 400 ms, 0.8 s, 1.6 s, 3.2 s.
inline constexpr int maxLoadRetries = 5;
inline constexpr std::chrono::milliseconds firstRetryDelay{200};

// ---- typed nodes -----------------------------------------------------------------------------

template <typename State>
class TypedNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

  // The state; rethrows the error of a failed synchronous build.
  const State& current() const {
    if (error) std::rethrow_exception(error);
    if (!state) throw std::logic_error("provider read before its first build");
    return *state;
  }

  void rebuild() final {
    const Invalidation how = pending;
    pending = Invalidation::none;
    dirty = false;
    building = true;
    core.unmount(this);
    core.dropDependencies(this);
    scope = std::make_shared<BuildScope>(core, this);
    std::optional<State> previous = std::exchange(state, std::nullopt);
    std::exception_ptr previousError = std::exchange(error, nullptr);
    try {
      buildInto(how, previous);
    } catch (...) {
      error = std::current_exception();
    }
    building = false;
    if (!built) {
      built = true;
      order = core.nextOrder();
    }
    propagation = how == Invalidation::refresh ? Invalidation::refresh : Invalidation::reset;
    publish(previous, previousError, false);
    afterBuild();
  }

  std::exception_ptr heldError() const override {
    if (error) return error;
    if constexpr (requires(const State& held) {
                    { held.error() } -> std::convertible_to<std::exception_ptr>;
                  }) {
      if (state) return state->error();
    }
    return nullptr;
  }

  // A new state from outside the build (a notifier's setState, a finished load, an event).
  void replaceState(State next, bool always = false, Invalidation travel = Invalidation::reset) {
    std::optional<State> previous = std::exchange(state, std::move(next));
    std::exception_ptr previousError = std::exchange(error, nullptr);
    if (building) return;  // the build tells everyone when it returns
    propagation = travel;
    publish(previous, previousError, always);
    onStateReplaced();
  }

 protected:
  // Fills state (or error) for a new build; `how` says what to keep of `previous`.
  virtual void buildInto(Invalidation how, const std::optional<State>& previous) = 0;
  virtual void afterBuild() {}
  virtual void onStateReplaced() {}

 public:
  std::optional<State> state;
  std::exception_ptr error;  // a synchronous build that threw

 private:
  bool differs(const std::optional<State>& previous, const std::exception_ptr& previousError) const {
    if (previousError != error || previous.has_value() != state.has_value()) return true;
    if (!state) return false;
    if constexpr (std::equality_comparable<State>) {
      return !(*previous == *state);
    } else {
      return true;
    }
  }

  void publish(const std::optional<State>& previous, const std::exception_ptr& previousError, bool always) {
    if (!always && !differs(previous, previousError)) return;
    const quint64 turn = ++notifications;
    if (state) {
      const State next = *state;
      const std::vector<std::shared_ptr<ListenerRecordBase>> snapshot = listeners;
      for (const auto& record : snapshot) {
        if (notifications != turn) break;    // a newer change has told every listener already
        if (record->node != this) continue;  // closed meanwhile
        try {
          static_cast<ListenerRecord<State>&>(*record).listener(previous, next);
        } catch (...) {
          reportUncaughtError(QStringLiteral("[provider] "), std::current_exception());
        }
      }
    }
    core.dependencyChanged(this);
  }
};

}  // namespace detail
}  // namespace corvel::platform
