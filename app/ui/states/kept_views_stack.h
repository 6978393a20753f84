#pragma once
// The body of a screen by the state of its data, one view at a time in a column (the views out of
// sight take no room and give the column no size), with every view kept: the data view lives for as
// long as the stack (its scroll position, focus and running animations survive a reload, a failure
// and a Retry), and a state view (loading, retrying, the failure with Retry, an empty state of the
// screen's own) is made anew only when what it shows changes. A slot above the data holds the
// screen's stale banner, shown while the data on screen is out of date.
//
//   stack_ = new KeptViewsStack(list, this);
//   stack_->setStaleBanner(new StaleDataBanner(message, retry, retryLabel));
//   ...
//   if (stack_->showStateOf(value, texts)) fill(value.value());

#include "app/ui/async_phase.h"
#include "app/ui/states/async_state_view.h"
#include "platform/reactive/async_value.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvel {

class KeptViewsStack : public QWidget {
  Q_OBJECT
 public:
  enum class Shown { loading, retrying, failure, other, data };
  // What a failed reload of data that is on screen brings up: the data under the stale banner, or
  // the failure view in its place.
  enum class ErrorOverData { staleBanner, failure };

  // What shows in each phase of a value.
  static constexpr Shown shownIn(AsyncPhase phase) {
    switch (phase) {
      case AsyncPhase::loading: return Shown::loading;
      case AsyncPhase::retrying: return Shown::retrying;
      case AsyncPhase::failed: return Shown::failure;
      case AsyncPhase::data: break;
    }
    return Shown::data;
  }

  // `data` is the screen's view of its data (owned).
  KeptViewsStack(QWidget* data, QWidget* parent);

  QWidget* data() const { return data_; }
  // The element key that every state view the stack builds gets (none by default).
  void setStateViewKey(const QString& key) { stateViewKey_ = key; }
  // The banner above the data (owned; replaces the one before); none by default.
  void setStaleBanner(QWidget* banner);
  QWidget* staleBanner() const { return banner_; }

  // The kit's loading view: a ring in the middle.
  void showLoading();
  // The retrying view: `texts`' retrying message beside a small ring, and its Retry.
  void showRetrying(const AsyncViewTexts& texts);
  // The failure in a list of its own (ErrorRetryView) with a Retry button (none without `retry`;
  // the kit's "Retry" without a label).
  void showFailure(const QString& message, std::function<void()> retry = {},
                   std::optional<QString> retryLabel = std::nullopt);
  // A view of the screen's own in place of the data (an empty state; owned), kept while other
  // states come and go, until another view of its own replaces it.
  void showOther(QWidget* view);
  // A loading, retrying or failure view that the screen builds itself (its own loader, its own
  // failure texts): `make` runs only when `shown` or `key` differs from the last state view's.
  void showStateView(Shown shown, const QString& key, const std::function<QWidget*()>& make);
  // The data; with `stale` the stale banner above it (when there is one).
  void showData(bool stale = false);

  Shown shown() const { return shown_; }
  QWidget* current() const;

  // The view of `value`: the kit's state view of its phase (asyncStateViewFor: loading, retrying,
  // or failed with `texts`' failure text, else the failure's own message, and `texts`' Retry); or
  // the data (also while it reloads), under the stale banner or replaced by the failed view when
  // its last reload failed, as `overData` asks. True when the data shows: the caller fills it.
  template <typename T>
  bool showStateOf(const platform::AsyncValue<T>& value, const AsyncViewTexts& texts,
                   ErrorOverData overData = ErrorOverData::staleBanner) {
    return showPhase(phaseOf(value), value.hasError() ? value.error() : nullptr, texts, overData);
  }

 private:
  void keep(QWidget* view);
  void drop(QWidget* view);
  void bringUp(QWidget* view, Shown shown);
  bool showPhase(AsyncPhase phase, const std::exception_ptr& error, const AsyncViewTexts& texts,
                 ErrorOverData overData);
  void showFailureOf(const std::exception_ptr& error, const AsyncViewTexts& texts);
  QString failureText(const std::exception_ptr& error, const AsyncViewTexts& texts) const;

  QVBoxLayout* column_;
  QWidget* page_;  // the banner's slot over the data
  QWidget* data_;
  QPointer<QWidget> banner_;
  QPointer<QWidget> state_;
  QPointer<QWidget> other_;
  QPointer<QWidget> shownView_;
  Shown stateShown_ = Shown::loading;
  QString stateKey_;
  QString stateViewKey_;
  Shown shown_ = Shown::data;
};

}  // namespace corvel
