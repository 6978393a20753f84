/*
 * Turns a builder or a notifier class into a provider object that holds a key, a meta and a
 * recipe, but no state. On first use acquire() has the core look up the key, let the recipe create
 * a node and build it; that node holds the state. The kind structs tie state, builder and node
 * types together, so ProviderOf and FamilyOf are written once. A build shares its BuildScope with
 * its Ref, its sink or its running load, and once that scope is unmounted, late results and events
 * are dropped. Ref::watch() adds a dependency edge, while read(), notifier() and future() do not.
 */
#pragma once
// Providers: named pieces of shared state, globals declared `extern const` in a header and defined
// once in a .cpp (a definition in a header makes every includer compile its node machinery), built
// lazily inside one ProviderContainer, which alone owns their state.
//
//   const Provider<ApiClient*> apiClientProvider{buildApiClient};
//   const StateProvider<bool> termsRequiredProvider{[](Ref) { return false; }};
//   const NotifierProvider<LocaleNotifier> localeProvider{{.name = "localeProvider"}};
//   const FutureProvider<QList<Payslip>> payslipsProvider{
//       loadPayslips, {.name = "payslipsProvider", .autoDispose = true}};
//   const FutureProviderFamily<Order, QString> orderDetailProvider{loadOrderDetail};
//   const EventProvider<WsEvent> storeEventsProvider{connectStoreEvents};
//
// Kinds and what reading them gives:
// - Provider<T>: a value computed by build(Ref) -> T.
// - StateProvider<T>: a value that can be set: notifier(p).set(v) / .update(f).
// - NotifierProvider<N>: N derives Notifier<T>; its state T, its methods through notifier(p).
// - FutureProvider<T>: build(Ref) -> QCoro::Task<T>; its state AsyncValue<T>.
// - AsyncNotifierProvider<N>: N derives AsyncNotifier<T>; its state AsyncValue<T>.
// - EventProvider<T>: build(Ref, EventSink<T>) hooks a source up; each event that the sink
//   receives becomes the data of its AsyncValue<T> and reaches every listener, equal or not.
// Each kind has a family (…Family<…, Arg>) whose members, family(arg), are keyed by value; the
// member builder takes the argument after the Ref.
//
// Options: a name for debug lines, and autoDispose (the provider is dropped at the end of the
// turn in which nothing watches, listens to or keeps it any more).

#include "platform/async/completer.h"
#include "platform/async/microtask.h"
#include "platform/reactive/any_provider.h"
#include "platform/reactive/async_value.h"
#include "platform/reactive/notifier.h"
#include "platform/reactive/provider_node.h"
#include "platform/reactive/ref.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace corvel::platform {

struct ProviderOptions {
  QString name{};
  bool autoDispose = false;
};

// A replacement of a provider, of one family member or of a whole family, given to a container
// when it is created (a value known at start-up, a fake in a test).
class Override {
 public:
  explicit Override(detail::OverrideData data) : data_(std::move(data)) {}
  const detail::OverrideData& data() const { return data_; }

 private:
  detail::OverrideData data_;
};

// Receives the events of an EventProvider's source; does nothing once that build ended.
template <typename T>
class EventSink {
 public:
  explicit EventSink(std::weak_ptr<detail::BuildScope> scope) : scope_(std::move(scope)) {}
  void add(T event) const;
  void addError(std::exception_ptr error) const;
  // The same test that add() and addError() make, for a source that can stop producing once its
  // build is over.
  bool isOpen() const {
    const auto scope = scope_.lock();
    return scope && scope->mounted();
  }

 private:
  // Weak, so a source that outlives the build keeps no scope alive through its sink.
  std::weak_ptr<detail::BuildScope> scope_;
};

namespace detail {

// ---- node kinds ------------------------------------------------------------------------------

template <typename T>
class ValueNode final : public TypedNode<T> {
 public:
  ValueNode(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta, std::function<T(Ref)> build)
      : TypedNode<T>(core, std::move(key), std::move(meta)), build_(std::move(build)) {}
  // There is no load, timer or notifier here to wind down, so disposal has nothing to do.
  void discard() override {}

 protected:
  // Neither the cause nor the previous state matters: the builder runs again from scratch. It
  // finishes before emplace() touches the state, so a builder that throws leaves the state as it
  // was on entry.
  void buildInto(Invalidation, const std::optional<T>&) override { this->state.emplace(build_(Ref(this->scope))); }

 private:
  std::function<T(Ref)> build_;
};

// Holds one notifier per build. The state belongs to the node, while the notifier carries the
// methods and is replaced by a new object when the node is rebuilt.
template <typename N, typename State>
class NotifierNode final : public TypedNode<State> {
 public:
  NotifierNode(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta,
               std::function<std::unique_ptr<N>()> factory)
      : TypedNode<State>(core, std::move(key), std::move(meta)), factory_(std::move(factory)) {}

  // Needs a build that got as far as storing its notifier, since the pointer is not checked. The
  // next build retires the object, so callers should fetch it again instead of keeping the
  // reference.
  N& notifierObject() { return *notifier_; }
  void discard() override { retire(this->state); }

 protected:
  // The old notifier is detached with the last state before a new one exists, and the new one is
  // attached before build() runs, so build() already has its scope and node. If build() throws,
  // the notifier stays in notifier_ and the next build retires it.
  void buildInto(Invalidation, const std::optional<State>& previous) override {
    retire(previous);
    std::unique_ptr<N> fresh = factory_();
    if (!fresh) throw std::logic_error("notifier factory gave no notifier");
    fresh->attach(this->scope, this);
    notifier_ = std::move(fresh);
    this->state.emplace(notifier_->build());
  }

 private:
  // Detaches now but deletes later: the core keeps the object until the end of a flush or its own
  // teardown, because one of the notifier's methods may still be running. release() empties
  // notifier_, so a second call returns at once.
  void retire(const std::optional<State>& last) {
    if (!notifier_) return;
    notifier_->detach(last);
    this->core.retire(std::unique_ptr<QObject>(notifier_.release()));
  }

  std::function<std::unique_ptr<N>()> factory_;
  std::unique_ptr<N> notifier_;
};

template <typename T>
class AsyncNode;

// Started and then dropped by its caller (it runs on by itself), so it is not [[nodiscard]].
template <typename T>
QCoro::Task<> driveLoad(std::shared_ptr<BuildScope> scope, QCoro::Task<T> task);

// What future and async notifier providers share: the load of each build and its awaiters.
template <typename T>
class AsyncNode : public TypedNode<AsyncValue<T>> {
 public:
  using TypedNode<AsyncValue<T>>::TypedNode;

  // A settled state gives a task that is already complete. While the state is loading, callers
  // share one Completer, which settle() or discard() resolves. A refresh counts as loading, so its
  // callers wait for the new outcome and do not get the old value.
  [[nodiscard]] QCoro::Task<T> future() {
    const AsyncValue<T>& now = this->current();
    if (!now.isLoading()) {
      Completer<T> settled;
      if (now.hasError()) {
        settled.setError(now.error());
      } else {
        settled.setValue(now.value());
      }
      return settled.wait();
    }
    if (!waiters_) waiters_.emplace();
    return waiters_->wait();
  }

  // inUse() and needed() in the container core read this count, so an awaiter keeps an
  // auto-dispose provider and gets an invalidated one rebuilt.
  int waiting() const override { return waiters_ ? waiters_->waiting() : 0; }

  void discard() override {
    // The timer's callback holds a bare pointer to this node and must not fire once the node is
    // gone.
    retryTimer_.cancel();
    if (!waiters_) return;
    // Moved out of the node because the callback below may run after the node has been destroyed;
    // the name is copied for the same reason.
    Completer<T> waiters = std::move(*waiters_);
    waiters_.reset();
    const QString name = this->name();
    this->core.resolveDiscarded([waiters, name]() mutable {
      waiters.setError(
          std::make_exception_ptr(ProviderDisposedError("provider " + name + " was disposed while it was loading")));
    });
  }

  // Called by driveLoad(); value must be set when error is null. While the container allows a
  // retry, a failure becomes a loading state plus a timer. Otherwise the outcome becomes the
  // state.
  void finishLoad(std::optional<T> value, std::exception_ptr error) {
    const AsyncValue<T>& before = *this->state;
    if (error && failedLoads_ < maxLoadRetries && this->core.retries(this, error)) {
      // Loading again, with this error attached, until the retry has its outcome.
      AsyncValue<T> retrying = AsyncValue<T>::failure(error).copyWithPrevious(before).asLoading();
      // The wait doubles with each failure in a row: failedLoads_ is 0 at the first, giving 1 << 0
      // = 1 times firstRetryDelay, and 2 at the third, giving 1 << 2 = 4 times. The count goes up
      // after the delay is taken from it.
      const std::chrono::milliseconds delay = firstRetryDelay * (1 << failedLoads_);
      ++failedLoads_;
      // Weak, so that retryLoad() can tell whether the build that failed is still the current one.
      std::weak_ptr<BuildScope> scope = this->scope;
      retryTimer_ = this->core.scheduler().singleShot(delay, [this, scope] { retryLoad(scope); });
      this->replaceState(std::move(retrying), false, loadTravel_);
      return;
    }
    AsyncValue<T> next = error ? AsyncValue<T>::failure(std::move(error)).copyWithPrevious(before)
                               : AsyncValue<T>::data(std::move(*value));
    this->replaceState(std::move(next), false, loadTravel_);
  }

 protected:
  // May throw before it has a task to give; buildInto() turns that into a failure state.
  [[nodiscard]] virtual QCoro::Task<T> startLoad(Ref ref) = 0;

  void buildInto(Invalidation how, const std::optional<AsyncValue<T>>& previous) override {
    if (how != Invalidation::retry) {
      // A build of its own (not a retry of the last one) starts the count again.
      retryTimer_.cancel();
      failedLoads_ = 0;
      loadTravel_ = how == Invalidation::refresh ? Invalidation::refresh : Invalidation::reset;
    }
    // The starting state depends on the cause. With 5 loaded, a reset starts from bare loading, a
    // refresh starts from the state of 5 marked as loading, and a retry goes on from the state
    // that finishLoad() left.
    AsyncValue<T> start = AsyncValue<T>::loading();
    if (how == Invalidation::retry && previous) {
      start = *previous;
    } else if (how == Invalidation::refresh && previous) {
      start = previous->asLoading();
    }
    // Must be in place before the load starts: one that ends without suspending reaches
    // finishLoad() inside this call, and finishLoad() reads the state.
    this->state.emplace(start);
    QCoro::Task<T> task;
    // A builder that is not a coroutine can throw right here. Such a failure goes straight into
    // the state, without finishLoad() and so without a retry.
    try {
      task = startLoad(Ref(this->scope));
    } catch (...) {
      this->state.emplace(AsyncValue<T>::failure(std::current_exception()).copyWithPrevious(start));
      return;
    }
    // The load shares ownership of the scope, so it can still check mounted() after the node is
    // gone.
    driveLoad<T>(this->scope, std::move(task));
  }

  // A load that ended inside the build: its awaiters resume after the build, not inside it.
  void afterBuild() override { settle(true); }
  void onStateReplaced() override { settle(false); }

 private:
  // Resolves the awaiters once the state is no longer loading; a state that waits for a retry
  // still is, so they stay. waiters_ is emptied before they resume, so one that calls future()
  // again does not land in the old Completer. The outcome is copied so that later changes of the
  // state do not alter what they receive.
  void settle(bool later) {
    if (!waiters_ || !this->state || this->state->isLoading()) return;
    Completer<T> waiters = std::move(*waiters_);
    waiters_.reset();
    AsyncValue<T> outcome = *this->state;
    auto resolve = [waiters, outcome]() mutable {
      if (outcome.hasError()) {
        waiters.setError(outcome.error());
      } else {
        waiters.setValue(outcome.value());
      }
    };
    if (later) {
      resolveLater(std::move(resolve));
    } else {
      resolve();
    }
    // With waiters_ empty waiting() is 0, so an auto-dispose provider may just have lost its last
    // user.
    this->core.released(this);
  }

  static void resolveLater(std::function<void()> resolve) {
    // Without an application object nothing is queued and the awaiters resume on the spot.
    if (QCoreApplication::instance()) {
      scheduleMicrotask(std::move(resolve));
    } else {
      resolve();
    }
  }

  // The retry timer fired: the same build, if it is still the current one, runs again.
  void retryLoad(const std::weak_ptr<BuildScope>& scope) {
    const std::shared_ptr<BuildScope> current = scope.lock();
    // invalidate() unmounts the scope, so a provider that was invalidated during the wait gives up
    // its retry here and is left to the flush or the next read.
    if (!current || !current->mounted() || this->building || this->disposed) return;
    // With retry as the cause, buildInto() keeps failedLoads_, so the limit in finishLoad() holds
    // across the whole row of attempts.
    this->pending = strongest(this->pending, Invalidation::retry);
    this->rebuild();
  }

  // Present from the first future() call on a loading state until settle() or discard() takes it.
  std::optional<Completer<T>> waiters_;
  // How the current load was started, passed to replaceState() with its outcome. A retry leaves it
  // alone, so a refresh that succeeds at its third attempt is still passed on as a refresh.
  Invalidation loadTravel_ = Invalidation::reset;
  // Failures since the last build that was not a retry.
  int failedLoads_ = 0;
  TimerHandle retryTimer_;
};

// Started and then dropped by its caller (it runs on by itself), so it is not [[nodiscard]].
template <typename T>
QCoro::Task<> driveLoad(std::shared_ptr<BuildScope> scope, QCoro::Task<T> task) {
  // When the first try block is over, one of these two is set.
  std::optional<T> value;
  std::exception_ptr error;
  try {
    value.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  if (!scope->mounted()) co_return;  // rebuilt or disposed meanwhile: the outcome is stale
  // The task of this coroutine is dropped by its starter, so an exception that left it here would
  // reach nobody.
  try {
    // A mounted scope still has its node, and AsyncNode<T>::buildInto() is what starts this
    // coroutine, so the cast matches the node's type.
    static_cast<AsyncNode<T>*>(scope->node)->finishLoad(std::move(value), std::move(error));
  } catch (...) {
    reportUncaughtError(QStringLiteral("[provider] "), std::current_exception());
  }
}

template <typename T>
class FutureNode final : public AsyncNode<T> {
 public:
  FutureNode(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta,
             std::function<QCoro::Task<T>(Ref)> build)
      : AsyncNode<T>(core, std::move(key), std::move(meta)), build_(std::move(build)) {}

 protected:
  [[nodiscard]] QCoro::Task<T> startLoad(Ref ref) override { return build_(std::move(ref)); }

 private:
  std::function<QCoro::Task<T>(Ref)> build_;
};

// Joins the load handling of AsyncNode to a notifier that lives for one build. A retry is a build
// too, so it runs on a new notifier and fields set on the old one are not carried over.
template <typename N>
class AsyncNotifierNode final : public AsyncNode<typename N::ValueType> {
  using T = typename N::ValueType;

 public:
  AsyncNotifierNode(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta,
                    std::function<std::unique_ptr<N>()> factory)
      : AsyncNode<T>(core, std::move(key), std::move(meta)), factory_(std::move(factory)) {}

  N& notifierObject() { return *notifier_; }
  // The retry timer and the awaiters are dealt with first; then the notifier is detached with the
  // last state.
  void discard() override {
    AsyncNode<T>::discard();
    retire(this->state);
  }

 protected:
  // The new notifier must be stored before the base class runs, because that calls startLoad(),
  // which uses notifier_.
  void buildInto(Invalidation how, const std::optional<AsyncValue<T>>& previous) override {
    retire(previous);
    std::unique_ptr<N> fresh = factory_();
    if (!fresh) throw std::logic_error("notifier factory gave no notifier");
    fresh->attach(this->scope, this);
    notifier_ = std::move(fresh);
    AsyncNode<T>::buildInto(how, previous);
  }
  // The Ref is not needed: attach() already gave the notifier this build's scope.
  [[nodiscard]] QCoro::Task<T> startLoad(Ref) override { return notifier_->build(); }

 private:
  void retire(const std::optional<AsyncValue<T>>& last) {
    if (!notifier_) return;
    notifier_->detach(last);
    this->core.retire(std::unique_ptr<QObject>(notifier_.release()));
  }

  std::function<std::unique_ptr<N>()> factory_;
  std::unique_ptr<N> notifier_;
};

// Starts as loading and changes with each event from the source. Unlike AsyncNode it has no retry
// timer and no Completer.
template <typename T>
class EventNode final : public TypedNode<AsyncValue<T>> {
 public:
  EventNode(ContainerCore& core, ProviderKey key, std::shared_ptr<const ProviderMeta> meta,
            std::function<void(Ref, EventSink<T>)> build)
      : TypedNode<AsyncValue<T>>(core, std::move(key), std::move(meta)), build_(std::move(build)) {}

  void discard() override {}
  void emit(T event) { this->replaceState(AsyncValue<T>::data(std::move(event)), true); }
  void fail(std::exception_ptr error) {
    this->replaceState(AsyncValue<T>::failure(std::move(error)).copyWithPrevious(*this->state), true);
  }

 protected:
  void buildInto(Invalidation, const std::optional<AsyncValue<T>>&) override {
    // Set before build_ runs, because a source may emit while it is being hooked up, and fail()
    // reads the current state.
    this->state.emplace(AsyncValue<T>::loading());
    build_(Ref(this->scope), EventSink<T>(this->scope));
  }

 private:
  std::function<void(Ref, EventSink<T>)> build_;
};

// Lets a fixed value take the place of a load: the task is complete before anyone awaits it.
template <typename T>
[[nodiscard]] QCoro::Task<T> readyTask(T value) {
  Completer<T> ready;
  ready.setValue(std::move(value));
  return ready.wait();
}

// ---- kinds -----------------------------------------------------------------------------------

template <typename T>
struct ValueKind {
  using State = T;
  using Builder = std::function<T(Ref)>;
  template <typename A>
  using FamilyBuilder = std::function<T(Ref, A)>;
  using Node = ValueNode<T>;

  // The builder is copied into the node, so the same recipe can create further nodes, in another
  // container or after an auto-dispose.
  static std::unique_ptr<NodeBase> makeNode(ContainerCore& core, const ProviderKey& key,
                                            std::shared_ptr<const ProviderMeta> meta, const Builder& build) {
    return std::make_unique<Node>(core, key, std::move(meta), build);
  }
  // Fixes the argument of one family member. The lambda owns copies of the builder and the
  // argument, so a rebuild gets the same argument as the first build.
  template <typename A>
  static Builder bind(const FamilyBuilder<A>& build, A arg) {
    return [build, arg](Ref ref) { return build(std::move(ref), arg); };
  }
  static Builder builderFromValue(T value) {
    return [value](Ref) { return value; };
  }
};

template <typename T>
struct StateKind {
  using Notifier = StateNotifier<T>;
  using State = T;
  using Builder = std::function<T(Ref)>;  // the first value
  template <typename A>
  using FamilyBuilder = std::function<T(Ref, A)>;
  using Node = NotifierNode<StateNotifier<T>, T>;

  static std::unique_ptr<NodeBase> makeNode(ContainerCore& core, const ProviderKey& key,
                                            std::shared_ptr<const ProviderMeta> meta, const Builder& initial) {
    // The factory passes on the initial builder and not a value set earlier, so a rebuilt
    // StateProvider starts from its first value again.
    return std::make_unique<Node>(core, key, std::move(meta),
                                  [initial] { return std::make_unique<StateNotifier<T>>(initial); });
  }
  template <typename A>
  static Builder bind(const FamilyBuilder<A>& build, A arg) {
    return [build, arg](Ref ref) { return build(std::move(ref), arg); };
  }
  static Builder builderFromValue(T value) {
    return [value](Ref) { return value; };
  }
};

// Builders here make the notifier and take no Ref, since attach() supplies the scope. There is no
// builderFromValue(), so overrideWithValue() is not available for this kind.
template <typename N>
struct NotifierKind {
  using Notifier = N;
  using State = typename N::StateType;
  using Builder = std::function<std::unique_ptr<N>()>;
  template <typename A>
  using FamilyBuilder = std::function<std::unique_ptr<N>(A)>;
  using Node = NotifierNode<N, State>;

  static std::unique_ptr<NodeBase> makeNode(ContainerCore& core, const ProviderKey& key,
                                            std::shared_ptr<const ProviderMeta> meta, const Builder& factory) {
    return std::make_unique<Node>(core, key, std::move(meta), factory);
  }
  // Exists only for an N that can be default constructed; its presence enables the options-only
  // constructor of ProviderOf.
  static Builder defaultBuilder() requires std::default_initializable<N> {
    return [] { return std::make_unique<N>(); };
  }
  template <typename A>
  static FamilyBuilder<A> defaultFamilyBuilder() requires std::constructible_from<N, A> {
    return [](A arg) { return std::make_unique<N>(std::move(arg)); };
  }
  template <typename A>
  static Builder bind(const FamilyBuilder<A>& build, A arg) {
    return [build, arg] { return build(arg); };
  }
};

// The Value alias is what futureOf() returns, so a kind needs one to be awaited through future().
template <typename T>
struct FutureKind {
  using State = AsyncValue<T>;
  using Value = T;
  using Builder = std::function<QCoro::Task<T>(Ref)>;
  template <typename A>
  using FamilyBuilder = std::function<QCoro::Task<T>(Ref, A)>;
  using Node = FutureNode<T>;

  static std::unique_ptr<NodeBase> makeNode(ContainerCore& core, const ProviderKey& key,
                                            std::shared_ptr<const ProviderMeta> meta, const Builder& build) {
    return std::make_unique<Node>(core, key, std::move(meta), build);
  }
  template <typename A>
  static Builder bind(const FamilyBuilder<A>& build, A arg) {
    return [build, arg](Ref ref) { return build(std::move(ref), arg); };
  }
  static Builder builderFromValue(T value) {
    return [value](Ref) { return readyTask<T>(value); };
  }
};

// Has both Notifier and Value, so notifier() and future() both accept it.
template <typename N>
struct AsyncNotifierKind {
  using Notifier = N;
  using Value = typename N::ValueType;
  using State = AsyncValue<Value>;
  using Builder = std::function<std::unique_ptr<N>()>;
  template <typename A>
  using FamilyBuilder = std::function<std::unique_ptr<N>(A)>;
  using Node = AsyncNotifierNode<N>;

  static std::unique_ptr<NodeBase> makeNode(ContainerCore& core, const ProviderKey& key,
                                            std::shared_ptr<const ProviderMeta> meta, const Builder& factory) {
    return std::make_unique<Node>(core, key, std::move(meta), factory);
  }
  static Builder defaultBuilder() requires std::default_initializable<N> {
    return [] { return std::make_unique<N>(); };
  }
  template <typename A>
  static FamilyBuilder<A> defaultFamilyBuilder() requires std::constructible_from<N, A> {
    return [](A arg) { return std::make_unique<N>(std::move(arg)); };
  }
  template <typename A>
  static Builder bind(const FamilyBuilder<A>& build, A arg) {
    return [build, arg] { return build(arg); };
  }
};

// Has neither Value nor Notifier, so future() and notifier() do not accept it.
template <typename T>
struct EventKind {
  using State = AsyncValue<T>;
  using Builder = std::function<void(Ref, EventSink<T>)>;
  template <typename A>
  using FamilyBuilder = std::function<void(Ref, EventSink<T>, A)>;
  using Node = EventNode<T>;

  static std::unique_ptr<NodeBase> makeNode(ContainerCore& core, const ProviderKey& key,
                                            std::shared_ptr<const ProviderMeta> meta, const Builder& build) {
    return std::make_unique<Node>(core, key, std::move(meta), build);
  }
  template <typename A>
  static Builder bind(const FamilyBuilder<A>& build, A arg) {
    return [build, arg](Ref ref, EventSink<T> sink) { build(std::move(ref), std::move(sink), arg); };
  }
};

// Pairs a builder with its meta so that the core can create a node without knowing the kind. It is
// shared as const and holds no state of a node.
template <typename Kind>
class Recipe final : public RecipeBase {
 public:
  Recipe(std::shared_ptr<const ProviderMeta> meta, typename Kind::Builder build)
      : meta_(std::move(meta)), build_(std::move(build)) {
    // An empty std::function is refused when the provider is made instead of at its first read.
    if (!build_) throw std::invalid_argument("a provider needs a builder");
  }
  std::unique_ptr<NodeBase> createNode(ContainerCore& core, const ProviderKey& key) const override {
    return Kind::makeNode(core, key, meta_, build_);
  }

 private:
  std::shared_ptr<const ProviderMeta> meta_;
  typename Kind::Builder build_;
};

// Each call allocates a new object, and its address is the provider's identity. Two providers that
// are both named "orders" therefore stay distinct.
inline std::shared_ptr<const ProviderMeta> makeMeta(ProviderOptions options) {
  return std::make_shared<const ProviderMeta>(ProviderMeta{std::move(options.name), options.autoDispose});
}

}  // namespace detail

// ---- providers and families ------------------------------------------------------------------

template <typename Kind>
class ProviderOf {
 public:
  using State = typename Kind::State;
  using Builder = typename Kind::Builder;
  static constexpr bool isFamily = false;

  explicit ProviderOf(Builder build, ProviderOptions options = {})
      : ProviderOf(detail::makeMeta(std::move(options)), nullptr, std::move(build)) {}
  explicit ProviderOf(ProviderOptions options = {}) requires requires {
    Kind::defaultBuilder();
  } : ProviderOf(Kind::defaultBuilder(), std::move(options)) {
  }

  const QString& name() const { return meta_->name; }
  detail::ProviderKey providerKey() const { return key_; }
  const std::shared_ptr<const detail::RecipeBase>& recipe() const { return recipe_; }

  // This provider built by `build` instead (for a notifier kind: a factory of the notifier).
  Override overrideWith(Builder build) const {
    // The new recipe keeps this provider's meta, so its name and autoDispose still apply. The key
    // is unchanged too; for a family member it includes the argument, so that member alone is
    // replaced.
    auto recipe = std::make_shared<const detail::Recipe<Kind>>(meta_, std::move(build));
    return Override(detail::OverrideData{key_, false, [recipe](const detail::ProviderKey&) { return recipe; }});
  }
  // This provider holding `value` (for a future provider: as data at once).
  template <typename V>
  requires requires(V v) { Kind::builderFromValue(std::move(v)); }
  Override overrideWithValue(V value) const { return overrideWith(Kind::builderFromValue(std::move(value))); }

 private:
  template <typename, typename>
  friend class FamilyOf;

  // meta is copied and not moved, since the key, meta_ and the recipe are all made from it.
  ProviderOf(std::shared_ptr<const detail::ProviderMeta> meta, std::shared_ptr<const detail::ArgBase> arg,
             Builder build)
      : key_{meta.get(), std::move(arg)},
        meta_(meta),
        recipe_(std::make_shared<const detail::Recipe<Kind>>(meta, std::move(build))) {}

  // Holds the bare address of the meta. meta_ keeps that object alive, so no other provider can
  // get the same address while this one exists.
  detail::ProviderKey key_;
  std::shared_ptr<const detail::ProviderMeta> meta_;
  std::shared_ptr<const detail::RecipeBase> recipe_;
};

// Makes providers that share one meta. It keeps no list of members: a call builds a light Member,
// and the core's node map decides whether its state already exists.
template <typename Kind, typename Arg>
class FamilyOf {
 public:
  using Member = ProviderOf<Kind>;
  using Builder = typename Kind::template FamilyBuilder<Arg>;
  static constexpr bool isFamily = true;

  explicit FamilyOf(Builder build, ProviderOptions options = {})
      : meta_(detail::makeMeta(std::move(options))), build_(std::move(build)) {
    if (!build_) throw std::invalid_argument("a provider family needs a builder");
  }
  explicit FamilyOf(ProviderOptions options = {}) requires requires {
    Kind::template defaultFamilyBuilder<Arg>();
  } : FamilyOf(Kind::template defaultFamilyBuilder<Arg>(), std::move(options)) {
  }

  // The member for `arg`; members with equal arguments are the same provider.
  Member operator()(Arg arg) const {
    // The key of family("A7") is the meta address plus "A7". A second call makes a new key and
    // recipe, but obtain() finds the existing node and leaves the new recipe unused. arg is copied
    // here because the next line moves it.
    auto key = std::make_shared<const detail::ArgHolder<Arg>>(arg);
    return Member(meta_, std::move(key), Kind::template bind<Arg>(build_, std::move(arg)));
  }

  const QString& name() const { return meta_->name; }
  // A null argument stands for the whole family; the keys of members carry one.
  detail::ProviderKey providerKey() const { return {meta_.get(), nullptr}; }

  // Every member built by `build` instead.
  Override overrideWith(Builder build) const {
    // The override may outlive this object, so the lambda takes the meta and the builder along.
    auto meta = meta_;
    return Override(detail::OverrideData{
        providerKey(), true,
        [meta, build](const detail::ProviderKey& member) -> std::shared_ptr<const detail::RecipeBase> {
          // obtain() asks a family override only for a key with an argument and this family's id,
          // so arg is not null and holds an Arg. A mismatch would throw std::bad_cast.
          const auto& arg = dynamic_cast<const detail::ArgHolder<Arg>&>(*member.arg).value;
          return std::make_shared<const detail::Recipe<Kind>>(meta, Kind::template bind<Arg>(build, arg));
        }});
  }

 private:
  std::shared_ptr<const detail::ProviderMeta> meta_;
  Builder build_;
};

template <typename T>
using Provider = ProviderOf<detail::ValueKind<T>>;
template <typename T, typename Arg>
using ProviderFamily = FamilyOf<detail::ValueKind<T>, Arg>;
template <typename T>
using StateProvider = ProviderOf<detail::StateKind<T>>;
template <typename T, typename Arg>
using StateProviderFamily = FamilyOf<detail::StateKind<T>, Arg>;
template <typename N>
using NotifierProvider = ProviderOf<detail::NotifierKind<N>>;
template <typename N, typename Arg>
using NotifierProviderFamily = FamilyOf<detail::NotifierKind<N>, Arg>;
template <typename T>
using FutureProvider = ProviderOf<detail::FutureKind<T>>;
template <typename T, typename Arg>
using FutureProviderFamily = FamilyOf<detail::FutureKind<T>, Arg>;
template <typename N>
using AsyncNotifierProvider = ProviderOf<detail::AsyncNotifierKind<N>>;
template <typename N, typename Arg>
using AsyncNotifierProviderFamily = FamilyOf<detail::AsyncNotifierKind<N>, Arg>;
template <typename T>
using EventProvider = ProviderOf<detail::EventKind<T>>;
template <typename T, typename Arg>
using EventProviderFamily = FamilyOf<detail::EventKind<T>, Arg>;

// ---- typed operations shared by Ref, ProviderContainer and Consumer --------------------------

namespace detail {

// Gives a node that is built and up to date. The cast holds because the meta address in the key
// belongs to one provider or family, whose recipes and overrides create nodes of the same Kind.
template <typename Kind>
typename Kind::Node& acquire(ContainerCore& core, const ProviderOf<Kind>& provider) {
  core.checkUsable();
  NodeBase* node = core.obtain(provider.providerKey(), provider.recipe());
  core.ensureFresh(node);
  return static_cast<typename Kind::Node&>(*node);
}

template <typename Kind>
typename Kind::State readState(ContainerCore& core, const ProviderOf<Kind>& provider) {
  auto& node = acquire(core, provider);
  core.released(&node);  // a provider that is only read goes again at the end of the turn
  return node.current();
}

// The reference lasts only until a rebuild or disposal retires the notifier, so it is meant for
// immediate use.
template <typename Kind>
typename Kind::Notifier& notifierOf(ContainerCore& core, const ProviderOf<Kind>& provider) {
  auto& node = acquire(core, provider);
  core.released(&node);
  return node.notifierObject();
}

template <typename Kind>
[[nodiscard]] QCoro::Task<typename Kind::Value> futureOf(ContainerCore& core, const ProviderOf<Kind>& provider) {
  auto& node = acquire(core, provider);
  // An awaiter of a loading provider counts in waiting(), which keeps the node through the flush
  // until the load settles.
  QCoro::Task<typename Kind::Value> task = node.future();
  core.released(&node);
  return task;
}

// The caller must later pass the returned record to removeListener(). The node shares ownership of
// it, so merely dropping the record does not end the subscription.
template <typename Kind, typename Listener>
std::shared_ptr<ListenerRecordBase> subscribe(ContainerCore& core, const ProviderOf<Kind>& provider, Listener listener,
                                              bool fireImmediately) {
  using State = typename Kind::State;
  auto& node = acquire(core, provider);
  auto record = std::make_shared<ListenerRecord<State>>();
  record->listener = std::move(listener);
  // Added before the immediate call, so a change caused by that call can reach the listener as
  // well.
  core.addListener(&node, record);
  if (fireImmediately && node.state) {
    // Copied, because the listener may replace the state while it still reads this value. A
    // listener that throws is reported and stays subscribed.
    const State now = *node.state;
    try {
      record->listener(std::nullopt, now);
    } catch (...) {
      reportUncaughtError(QStringLiteral("[provider] "), std::current_exception());
    }
  }
  return record;
}

}  // namespace detail

// ---- Ref and EventSink templates -------------------------------------------------------------

template <typename Kind>
typename Kind::State Ref::watch(const ProviderOf<Kind>& provider) const {
  // Both references are taken first: acquire() may run other builders, and if one of them ends
  // this build, core() and self() would throw.
  detail::ContainerCore& core = this->core();
  detail::NodeBase& self = this->self();
  auto& node = detail::acquire(core, provider);
  // The build may have ended during acquire(). An edge added now would make the node depend on
  // something its current build did not watch.
  if (!mounted()) throw ProviderDisposedError("provider " + self.name() + " was rebuilt meanwhile");
  core.addDependency(&self, &node);
  return node.current();
}

template <typename Kind>
typename Kind::State Ref::read(const ProviderOf<Kind>& provider) const {
  // No dependency is recorded, so a later change does not rebuild the caller.
  return detail::readState(core(), provider);
}

template <typename Kind>
typename Kind::Notifier& Ref::notifier(const ProviderOf<Kind>& provider) const {
  return detail::notifierOf(core(), provider);
}

template <typename Kind, typename Listener>
void Ref::listen(const ProviderOf<Kind>& provider, Listener listener, bool fireImmediately) const {
  detail::ContainerCore& core = this->core();
  auto record = detail::subscribe(core, provider, std::move(listener), fireImmediately);
  // The build of the provider or the immediate call may have ended this build. unmount() has then
  // already emptied the subscriptions, and a record stored afterwards would not be removed by it.
  if (!mounted()) {
    core.removeListener(record);
    return;
  }
  scope_->subscriptions.push_back(std::move(record));
}

template <typename Kind>
[[nodiscard]] QCoro::Task<typename Kind::Value> Ref::future(const ProviderOf<Kind>& provider) const {
  // Adds no dependency: a build that awaits this is not run again when the provider changes later.
  return detail::futureOf(core(), provider);
}

template <typename T>
void EventSink<T>::add(T event) const {
  const auto scope = scope_.lock();
  if (!scope || !scope->mounted()) return;
  // EventNode<T>::buildInto() makes the sink with its own scope, so the node behind a mounted
  // scope is an EventNode<T>.
  static_cast<detail::EventNode<T>*>(scope->node)->emit(std::move(event));
}

template <typename T>
void EventSink<T>::addError(std::exception_ptr error) const {
  const auto scope = scope_.lock();
  // A null error is dropped as well, since a failure state needs an exception to hold.
  if (!scope || !scope->mounted() || !error) return;
  static_cast<detail::EventNode<T>*>(scope->node)->fail(std::move(error));
}

}  // namespace corvel::platform
