/*
 * Pins down when a ProviderContainer builds, caches, notifies, rebuilds and disposes providers. A
 * first read or listen builds a provider and stores its state in that container alone. Changes
 * made through a notifier reach listeners at once, while invalidation only marks: a watched
 * provider is rebuilt at the end of the turn, or sooner if something reads it. Auto-dispose also
 * waits for the end of the turn, which tests reach with endTurn(). Builders count their runs or
 * log events in captured locals, so the assertions can tell how often and in what order work
 * happened.
 */
#include "platform/async/microtask.h"
#include "platform/reactive/provider_container.h"
#include "platform/reactive/required_provider.h"
#include "tests/platform/reactive/reactive_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

using namespace corvel::platform;
using corvel::test::endTurn;
using corvel::test::ManualLoads;
using corvel::test::runTask;
using corvel::test::UncaughtErrors;

namespace {

using Pairs = std::vector<std::pair<std::optional<int>, int>>;

// Keeps a provider alive beyond its watchers the way a session registry does: a link taken in the
// build, and in a microtask (after the build returned) a container subscription when the build is
// still mounted.
struct KeptProviders {
  // Each subscription held here counts as a user of its provider, so erasing an entry can let an
  // auto-dispose provider go.
  std::unordered_map<AnyProvider, ProviderSubscriptionBase> subscriptions;
};

// Call it from inside the build of the provider being kept. The container and kept are reached by
// address from the microtask, so both must still exist when it runs.
template <typename Kind>
void keepFor(Ref ref, const ProviderOf<Kind>& provider, KeptProviders& kept) {
  // A rebuild of a provider that is already kept stops here and takes no further link.
  if (kept.subscriptions.contains(provider)) return;
  // Shared ownership carries the link past the return of keepFor, so the provider has a user until
  // the microtask closes it.
  auto link = std::make_shared<KeepAliveLink>(ref.keepAlive());
  ProviderContainer* container = &ref.container();
  scheduleMicrotask([ref, link, container, provider, &kept] {
    // Both conditions are tested again because time has passed: the build may have been ended by
    // an invalidation, or another build may have added the entry meanwhile.
    if (ref.mounted() && !kept.subscriptions.contains(provider)) {
      auto subscription = container->listen(provider, [](const auto&, const auto&) {});
      subscription.read();
      // The subscription is stored before the link closes, so one hold takes over from the other
      // without a gap.
      kept.subscriptions.emplace(provider, std::move(subscription));
    }
    // Runs on both paths. When nothing was stored, this drops the hold and leaves the provider to
    // its other users.
    link->close();
  });
}

// A listener that records (previous, next).
auto recordInto(Pairs& pairs) {
  // Only a reference to pairs is captured, so pairs must outlive the subscription using this
  // listener.
  return [&pairs](const std::optional<int>& previous, const int& next) { pairs.emplace_back(previous, next); };
}

}  // namespace

class ProviderContainerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void buildsLazilyOnceAndOnlyInItsContainer() {
    int builds = 0;
    // Each build gives a different number, 10 then 20, so a value shows which build it came from.
    const Provider<int> answer{[&builds](Ref) { return ++builds * 10; }};
    ProviderContainer first;
    ProviderContainer second;
    // exists only looks; the counter on the next line proves that it starts no build.
    QVERIFY(!first.exists(answer));
    QCOMPARE(builds, 0);
    QCOMPARE(first.read(answer), 10);
    QCOMPARE(first.read(answer), 10);
    QVERIFY(first.exists(answer));
    QCOMPARE(builds, 1);
    QVERIFY(!second.exists(answer));
    QCOMPARE(second.read(answer), 20);  // a state of its own
    QCOMPARE(first.read(answer), 10);
  }

  void copiesOfAProviderAreTheSameProvider() {
    int builds = 0;
    const Provider<int> original{[&builds](Ref) { return ++builds; }};
    const Provider<int> copy = original;
    ProviderContainer container;
    QCOMPARE(container.read(original), 1);
    // Both reads give 1, so state is found by the provider's identity, which a copy shares, and
    // not by the address of the object.
    QCOMPARE(container.read(copy), 1);
    QCOMPARE(builds, 1);
  }

  void invalidationRebuildsWatchedProvidersOnceAtTheEndOfTheTurn() {
    int builds = 0;
    const Provider<int> counter{[&builds](Ref) { return ++builds; }};
    ProviderContainer container;
    Pairs pairs;
    auto subscription = container.listen(counter, recordInto(pairs));
    for (int i = 0; i < 3; ++i) container.invalidate(counter);
    QCOMPARE(builds, 1);  // marked only
    endTurn();
    QCOMPARE(builds, 2);
    // A single pair for three invalidations. The first value, 1, was not announced because listen
    // was called without its immediate flag.
    QCOMPARE(pairs, (Pairs{{1, 2}}));
    // A second turn shows that no leftover mark causes another rebuild.
    endTurn();
    QCOMPARE(builds, 2);
  }

  void anInvalidatedProviderNobodyWatchesWaitsUntilItIsRead() {
    int builds = 0;
    const Provider<int> counter{[&builds](Ref) { return ++builds; }};
    ProviderContainer container;
    QCOMPARE(container.read(counter), 1);
    container.invalidate(counter);
    // The end of the turn rebuilds only what is watched, so the mark simply stays until the read
    // below.
    endTurn();
    QCOMPARE(builds, 1);
    QCOMPARE(container.read(counter), 2);  // reading rebuilds at once
    QCOMPARE(container.read(counter), 2);
  }

  void aValueSetRightAfterAResetSurvivesTheTurn() {
    const StateProvider<bool> flag{[](Ref) { return false; }};
    ProviderContainer container;
    std::vector<bool> seen;
    auto subscription =
        container.listen(flag, [&seen](const std::optional<bool>&, const bool& next) { seen.push_back(next); });
    container.notifier(flag).set(true);
    container.invalidate(flag);          // the resets
    // The pending reset is carried out first, which the listener hears as false, and then true is
    // set on the fresh state. Nothing is left for the end of the turn to rebuild, so the new value
    // is not wiped. That gives true, false, true in seen.
    container.notifier(flag).set(true);  // and the flag set again after them
    endTurn();
    endTurn();
    QCOMPARE(container.read(flag), true);
    QCOMPARE(seen, (std::vector<bool>{true, false, true}));
  }

  void listenersHearChangesInOrderWithPreviousAndNext() {
    const StateProvider<int> number{[](Ref) { return 1; }};
    ProviderContainer container;
    std::vector<QString> calls;
    auto first = container.listen(number, [&calls](const std::optional<int>& previous, const int& next) {
      calls.push_back(QStringLiteral("a %1>%2").arg(previous.value_or(-1)).arg(next));
    });
    // Passing true makes this listener run during listen itself, with no previous value. Its "b
    // -1>1" therefore comes first, although "a" subscribed earlier.
    auto second = container.listen(
        number,
        [&calls](const std::optional<int>& previous, const int& next) {
          calls.push_back(QStringLiteral("b %1>%2").arg(previous.value_or(-1)).arg(next));
        },
        true);
    container.notifier(number).set(2);
    container.notifier(number).set(2);  // equal: nobody is told
    // update computes from the current value: 2 * 5 = 10.
    container.notifier(number).update([](int n) { return n * 5; });
    QCOMPARE(calls, (std::vector<QString>{"b -1>1", "a 1>2", "b 1>2", "a 2>10", "b 2>10"}));
    first.close();
    container.notifier(number).set(11);
    QCOMPARE(calls.back(), QStringLiteral("b 10>11"));
    // Five calls before the close and one after it; the closed listener was not told of 11.
    QCOMPARE(calls.size(), std::size_t{6});
  }

  void aThrowingListenerDoesNotStopTheOthers() {
    UncaughtErrors errors;
    const StateProvider<int> number{[](Ref) { return 0; }};
    ProviderContainer container;
    Pairs pairs;
    // Subscribed before the recording listener, so the throw happens ahead of the call that must
    // still be made.
    auto failing = container.listen(
        number, [](const std::optional<int>&, const int&) { throw std::runtime_error("listener broke"); });
    auto recording = container.listen(number, recordInto(pairs));
    container.notifier(number).set(4);
    QCOMPARE(pairs, (Pairs{{0, 4}}));
    QCOMPARE(errors.messages, QStringList{"listener broke"});
    QCOMPARE(errors.tags, QStringList{"[provider] "});
  }

  void changingAndClosingFromInsideANotificationIsSafe() {
    const StateProvider<int> number{[](Ref) { return 0; }};
    ProviderContainer container;
    Pairs later;
    // Declared before listen is called so that the callback can close its own subscription. No
    // immediate call is requested, so the callback cannot run before the assignment.
    ProviderSubscription<int> self;
    self = container.listen(number, [&](const std::optional<int>&, const int& next) {
      if (next == 1) container.notifier(number).set(2);  // a change inside a notification
      self.close();                                      // and a listener that leaves
    });
    auto recording = container.listen(number, recordInto(later));
    // The first listener moves the value from 1 to 2 before the second has its turn. The second is
    // then told 1 to 2, with the true previous value even though it never heard of 1.
    container.notifier(number).set(1);
    // The second listener hears the newest change only, once.
    QCOMPARE(later, (Pairs{{1, 2}}));
    QVERIFY(!self.isActive());
    QCOMPARE(container.read(number), 2);
  }

  void watchRebuildsDependentsOnlyWhenTheValueChanged() {
    const StateProvider<int> number{[](Ref) { return 3; }};
    int parityBuilds = 0;
    // This step absorbs changes: going from 3 to 5 runs it again, but the result is still false,
    // so label has no reason to rebuild.
    const Provider<bool> isEven{[&](Ref ref) {
      ++parityBuilds;
      return ref.watch(number) % 2 == 0;
    }};
    int labelBuilds = 0;
    const Provider<QString> label{[&](Ref ref) {
      ++labelBuilds;
      return ref.watch(isEven) ? QStringLiteral("even") : QStringLiteral("odd");
    }};
    ProviderContainer container;
    QStringList labels;
    auto subscription =
        container.listen(label, [&labels](const std::optional<QString>&, const QString& next) { labels.append(next); });
    container.notifier(number).set(5);  // still odd
    endTurn();
    // One build from the listen and one from the change to 5.
    QCOMPARE(parityBuilds, 2);
    QCOMPARE(labelBuilds, 1);
    container.notifier(number).set(8);
    QCOMPARE(container.read(label), QStringLiteral("even"));  // a read pulls the chain fresh
    endTurn();
    QCOMPARE(labels, QStringList{"even"});
    // The read already brought label up to date, so the end of the turn adds neither a build nor a
    // second "even".
    QCOMPARE(labelBuilds, 2);
  }

  void aDependencyCycleIsAnErrorNotAHang() {
    // Each builder needs the other provider. The pointer lets first refer to second before it
    // exists, and it is filled before any read follows it.
    std::unique_ptr<Provider<int>> second;
    const Provider<int> first{[&second](Ref ref) { return ref.watch(*second) + 1; }};
    second = std::make_unique<Provider<int>>([&first](Ref ref) { return ref.watch(first) + 1; });
    ProviderContainer container;
    QVERIFY_THROWS_EXCEPTION(ProviderCycleError, container.read(first));
    // Entering the cycle from its other end, after one failed attempt, gives the same error.
    QVERIFY_THROWS_EXCEPTION(ProviderCycleError, container.read(*second));
  }

  void aFailedSynchronousBuildRethrowsOnReadAndRecovers() {
    bool broken = true;
    const Provider<int> fragile{[&broken](Ref) {
      if (broken) throw std::runtime_error("not yet");
      return 7;
    }};
    ProviderContainer container;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, container.read(fragile));
    broken = false;
    // The invalidation makes the next read run the builder again, which now returns 7.
    container.invalidate(fragile);
    QCOMPARE(container.read(fragile), 7);
  }

  void overridesReplaceValuesBuildersAndFamilies() {
    const Provider<QString> locale{[](Ref) { return QStringLiteral("vi"); }};
    const Provider<int> limit{[](Ref) { return 8; }};
    const ProviderFamily<int, int> doubled{[](Ref, int n) { return n * 2; }};
    const FutureProvider<int> remote{[](Ref) -> QCoro::Task<int> { co_return 1; }};
    ProviderContainer container({
        locale.overrideWithValue(QStringLiteral("en")),
        limit.overrideWith([](Ref ref) { return 1; }),
        doubled.overrideWith([](Ref, int n) { return n * 100; }),
        doubled(2).overrideWithValue(-2),
        remote.overrideWithValue(42),
    });
    QCOMPARE(container.read(locale), QStringLiteral("en"));
    QCOMPARE(container.read(limit), 1);
    QCOMPARE(container.read(doubled(1)), 100);
    QCOMPARE(container.read(doubled(2)), -2);  // a member's own override comes first
    // The override is a ready result, so no task has to be awaited before value() can be read.
    QCOMPARE(container.read(remote).value(), 42);
    ProviderContainer plain;
    // Overrides belong to the container they were given to; here the family's own builder gives 1
    // * 2 = 2.
    QCOMPARE(plain.read(doubled(1)), 2);
  }

  // A provider that only the program can give fails, when nobody gave it, with its own name in
  // the message; an override makes it an ordinary provider.
  void aRequiredProviderNamesItselfUntilItIsSupplied() {
    const Provider<int> storeProvider = requiredProvider<int>(QStringLiteral("deskStoreProvider"));
    ProviderContainer bare;
    // Caught by hand because the text of the message is checked as well as the type.
    try {
      (void)bare.read(storeProvider);
      QFAIL("read without an override");
    } catch (const ProviderNotSuppliedError& error) {
      QCOMPARE(QString::fromUtf8(error.what()),
               QStringLiteral("deskStoreProvider: the program must supply this provider (an override given when "
                              "the container is made)"));
    }
    // The override takes the place of the failing builder, so the read succeeds.
    ProviderContainer supplied({storeProvider.overrideWithValue(5)});
    QCOMPARE(supplied.read(storeProvider), 5);
    QCOMPARE(storeProvider.name(), QStringLiteral("deskStoreProvider"));
  }

  void familyMembersAreKeptApartAndInvalidatedAloneOrTogether() {
    // Counted per id, so the number after # shows how often that one member was built.
    std::map<QString, int> builds;
    const ProviderFamily<QString, QString> order{[&builds](Ref, QString id) {
      ++builds[id];
      return QStringLiteral("order %1 #%2").arg(id).arg(builds[id]);
    }};
    ProviderContainer container;
    // Given the whole family, exists asks whether it has a member in this container; it turns true
    // once "a" and "b" are read.
    QVERIFY(!container.exists(order));
    QCOMPARE(container.read(order("a")), QStringLiteral("order a #1"));
    QCOMPARE(container.read(order("b")), QStringLiteral("order b #1"));
    // Arguments are compared by value: an equal string made another way finds the same member and
    // builds nothing.
    QCOMPARE(container.read(order(QStringLiteral("a"))), QStringLiteral("order a #1"));
    QVERIFY(container.exists(order("a")));
    QVERIFY(!container.exists(order("c")));  // asking creates nothing
    QVERIFY(!container.exists(order("c")));
    QVERIFY(container.exists(order));
    container.invalidate(order("a"));
    QCOMPARE(container.read(order("a")), QStringLiteral("order a #2"));
    QCOMPARE(container.read(order("b")), QStringLiteral("order b #1"));
    // Reaches every existing member. "a" moves from #2 to #3 and "b" from #1 to #2, since the
    // earlier invalidation named only "a".
    container.invalidate(order);
    QCOMPARE(container.read(order("a")), QStringLiteral("order a #3"));
    QCOMPARE(container.read(order("b")), QStringLiteral("order b #2"));
  }

  void invalidatingItselfInsideItsBuildRebuildsOncePerTurn() {
    int builds = 0;
    const Provider<int> restless{[&builds](Ref ref) {
      ++builds;
      // The mark is set while the build is still running. It must wait for the end of a turn, as
      // rebuilding at once would recurse without end.
      ref.invalidateSelf();
      return builds;
    }};
    ProviderContainer container;
    auto subscription = container.listen(restless, [](const auto&, const auto&) {});
    QCOMPARE(builds, 1);
    endTurn();
    QCOMPARE(builds, 2);
    endTurn();
    QCOMPARE(builds, 3);
  }

  void invalidatingAnotherProviderInsideABuildIsSafe() {
    int otherBuilds = 0;
    const Provider<int> other{[&otherBuilds](Ref) { return ++otherBuilds; }};
    const Provider<int> resetting{[&other](Ref ref) {
      ref.invalidate(other);
      // other was built as 1 before this. The read sees the mark just set and rebuilds it on the
      // spot, giving 2.
      return ref.read(other);
    }};
    ProviderContainer container;
    QCOMPARE(container.read(other), 1);
    QCOMPARE(container.read(resetting), 2);
  }

  void autoDisposeWaitsForTheLastUserAndTheEndOfTheTurn() {
    QStringList events;
    const Provider<int> screenData{[&events](Ref ref) {
                                     events.append("build");
                                     // The list is declared before the container, so it still
                                     // exists if this callback runs during the container's
                                     // destruction.
                                     ref.onDispose([&events] { events.append("dispose"); });
                                     return 1;
                                   },
                                   {.name = "screenData", .autoDispose = true}};
    ProviderContainer container;
    auto first = container.listen(screenData, [](const auto&, const auto&) {});
    auto second = container.listen(screenData, [](const auto&, const auto&) {});
    first.close();
    endTurn();
    QVERIFY(container.exists(screenData));  // the second subscription keeps it
    second.close();
    // Waiting for the end of the turn lets a new user arrive in the same turn without losing the
    // state.
    QVERIFY(container.exists(screenData));  // not inside the turn that released it
    QCOMPARE(events, QStringList{"build"});
    endTurn();
    QVERIFY(!container.exists(screenData));
    QCOMPARE(events, (QStringList{"build", "dispose"}));

    // Read only: gone at the end of the turn, built anew next time.
    QCOMPARE(container.read(screenData), 1);
    endTurn();
    QVERIFY(!container.exists(screenData));
  }

  void aKeepAliveLinkKeepsAnAutoDisposeProviderUntilClosed() {
    // The link can only be made inside the build; the optional brings it out so that the test can
    // close it.
    std::optional<KeepAliveLink> link;
    const Provider<int> kept{[&link](Ref ref) {
                               link.emplace(ref.keepAlive());
                               return 5;
                             },
                             {.autoDispose = true}};
    ProviderContainer container;
    // With no subscription, the link is all that carries this state through the next turn.
    QCOMPARE(container.read(kept), 5);
    endTurn();
    QVERIFY(container.exists(kept));
    // Closing the last link acts like closing the last subscription: disposal waits for the end of
    // the turn.
    link->close();
    QVERIFY(container.exists(kept));
    endTurn();
    QVERIFY(!container.exists(kept));
  }

  void aDisposedProvidersDependenciesGoToo() {
    const Provider<int> base{[](Ref) { return 2; }, {.autoDispose = true}};
    // The watch makes derived a user of base, which has no other one.
    const Provider<int> derived{[&base](Ref ref) { return ref.watch(base) * 3; }, {.autoDispose = true}};
    ProviderContainer container;
    auto subscription = container.listen(derived, [](const auto&, const auto&) {});
    QCOMPARE(subscription.read(), 6);
    endTurn();
    QVERIFY(container.exists(base));
    subscription.close();
    // One turn is enough for the whole chain: disposing derived releases base, and base goes
    // within the same turn.
    endTurn();
    QVERIFY(!container.exists(derived));
    QVERIFY(!container.exists(base));
  }

  void aProviderKeptFromAMicrotaskOutlivesItsWatchers() {
    // Captured by reference in the builder and its microtasks, so it is declared before the
    // container and outlives it.
    KeptProviders kept;
    int builds = 0;
    // The builder has to name its own family to find the member being built, hence a pointer that
    // is filled afterwards.
    std::unique_ptr<ProviderFamily<int, int>> detail;
    detail = std::make_unique<ProviderFamily<int, int>>(
        [&](Ref ref, int id) {
          keepFor(ref, (*detail)(id), kept);
          ++builds;
          return id;
        },
        ProviderOptions{.name = "detail", .autoDispose = true});
    ProviderContainer container;
    {
      auto screen = container.listen((*detail)(1), [](const auto&, const auto&) {});
      // The microtask runs here while the screen still listens, so the registry's subscription
      // exists before the screen leaves.
      endTurn();
    }
    endTurn();
    endTurn();
    QVERIFY(container.exists((*detail)(1)));  // left by its screen, kept by the registry
    QCOMPARE(kept.subscriptions.size(), std::size_t{1});

    // Built and rebuilt before the microtask ran: that build is not kept.
    container.read((*detail)(2));
    // Ends the build's Ref while its microtask is still queued. The microtask then finds mounted()
    // false, stores nothing and closes the link, so member 2 has no user left.
    container.invalidate((*detail)(2));
    endTurn();
    endTurn();
    QVERIFY(!container.exists((*detail)(2)));
    QCOMPARE(kept.subscriptions.size(), std::size_t{1});

    // Closing the registry lets the kept providers go.
    kept.subscriptions.clear();
    endTurn();
    QVERIFY(!container.exists((*detail)(1)));
    // One build each for members 1 and 2. Member 2 was invalidated but never rebuilt, as nobody
    // watched or read it again.
    QCOMPARE(builds, 2);
  }

  void listsOfProvidersOfAnyKindInvalidateEachOnce() {
    int valueBuilds = 0;
    int memberBuilds = 0;
    const Provider<int> value{[&valueBuilds](Ref) { return ++valueBuilds; }};
    const ProviderFamily<int, int> members{[&memberBuilds](Ref, int n) { return n + ++memberBuilds; }};
    const StateProvider<bool> flag{[](Ref) { return false; }};
    // One type holds a plain provider, a whole family and a state provider; value is listed twice
    // on purpose.
    const std::vector<AnyProvider> resets{value, members, flag, value};
    ProviderContainer container;
    container.read(value);
    container.read(members(1));
    container.read(members(2));
    container.notifier(flag).set(true);
    // Invalidating value a second time only repeats a mark that is already set, so one rebuild
    // follows, giving 2 and not 3.
    for (const AnyProvider& provider : resets) container.invalidate(provider);
    QCOMPARE(container.read(value), 2);
    QCOMPARE(container.read(flag), false);
    // The counter is shared by all members. The first reads gave 1 + 1 = 2 and 2 + 2 = 4, and this
    // one gives 2 + 3 = 5.
    QCOMPARE(container.read(members(2)), 5);  // 2 + its third build
    QCOMPARE(valueBuilds, 2);
    // Three and not four, because members(1) was marked but not read again.
    QCOMPARE(memberBuilds, 3);
    QCOMPARE(resets[0], resets[3]);
    QVERIFY(!(resets[0] == resets[1]));
  }

  void referencesEndWithTheirBuild() {
    std::vector<Ref> refs;
    const Provider<int> tracked{[&refs](Ref ref) {
      // Keeps a copy of each build's Ref beyond the build, so the test can ask about it later.
      refs.push_back(ref);
      return static_cast<int>(refs.size());
    }};
    ProviderContainer container;
    container.read(tracked);
    QVERIFY(refs[0].mounted());
    container.invalidate(tracked);
    QVERIFY(!refs[0].mounted());  // ended by the invalidation, before any rebuild
    container.read(tracked);
    QVERIFY(refs[1].mounted());
    // The provider itself is alive again through its second build, yet the first build's Ref stays
    // unusable.
    QVERIFY_THROWS_EXCEPTION(ProviderDisposedError, refs[0].read(tracked));
  }

  void containerDisposesEverythingInReverseOrderOfCreation() {
    QStringList disposed;
    auto make = [&disposed](const QString& name) {
      // name is captured by value because the parameter is gone when the callback runs; disposed
      // is a reference to the list outside.
      return Provider<int>{[&disposed, name](Ref ref) {
        ref.onDispose([&disposed, name] { disposed.append(name); });
        return 0;
      }};
    };
    const Provider<int> a = make("a");
    const Provider<int> b = make("b");
    const Provider<int> uses{[&a, &b, &disposed](Ref ref) {
      ref.onDispose([&disposed] { disposed.append("uses"); });
      return ref.watch(b) + ref.watch(a);
    }};
    {
      ProviderContainer container;
      container.read(a);
      // Builds finish in the order a, b, uses. Disposal runs the other way, so uses is gone before
      // the two providers it watched.
      container.read(uses);  // builds b inside, before itself
    }
    QCOMPARE(disposed, (QStringList{"uses", "b", "a"}));
  }

  void aProviderCannotBeUsedWhileItsContainerIsDisposed() {
    UncaughtErrors errors;
    const Provider<int> other{[](Ref) { return 1; }};
    auto container = std::make_unique<ProviderContainer>();
    // The callback needs the plain address: unique_ptr::reset clears its own pointer before it
    // deletes the container.
    ProviderContainer* raw = container.get();
    const Provider<int> greedy{[raw, &other](Ref ref) {
      // other has not been built yet, so this read would have to create new state in the middle of
      // disposal. It throws instead.
      ref.onDispose([raw, &other] { raw->read(other); });
      return 0;
    }};
    container->read(greedy);
    container.reset();
    // The callback's exception is reported and does not escape the container's destructor, where
    // it would end the program.
    QCOMPARE(errors.messages, QStringList{"the provider container is disposed"});
  }
};
CORVEL_TEST(ProviderContainerTest);

#include "tst_provider_container.moc"
