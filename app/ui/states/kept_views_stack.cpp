/*
 * Switches a screen between its data and its loading, retrying, failure or own views by hiding and
 * showing widgets in one column. showPhase picks the view for a value's phase; the state views go
 * through showStateView, which rebuilds only on a new kind or key, and every path ends in bringUp,
 * which leaves one view visible. Views are tracked with QPointer, so one deleted elsewhere reads
 * as null.
 */
#include "app/ui/states/kept_views_stack.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/column.h"
#include "app/ui/states/error_retry_view.h"

#include <QVBoxLayout>

namespace corvel {

KeptViewsStack::KeptViewsStack(QWidget* data, QWidget* parent) : QWidget(parent), data_(data) {
  column_ = makeColumn(this);
  page_ = new QWidget(this);
  makeColumn(page_)->addWidget(data_, 1);
  column_->addWidget(page_);
  shownView_ = page_;
}

// Hidden before it joins the column, so the new view takes no room beside the one still showing
// until bringUp swaps them.
void KeptViewsStack::keep(QWidget* view) {
  view->setParent(this);
  view->hide();
  column_->addWidget(view);
}

// Deletion is deferred because the view may hold the Retry button whose press led here; hiding it
// at once frees its room.
void KeptViewsStack::drop(QWidget* view) {
  column_->removeWidget(view);
  view->hide();
  view->deleteLater();
}

void KeptViewsStack::setStaleBanner(QWidget* banner) {
  if (banner_) banner_->deleteLater();
  banner_ = banner;
  if (!banner) return;
  banner->setParent(page_);
  // Index 0 puts the banner above the data inside page_, so the two are hidden and shown together.
  // It starts hidden until showData(true).
  static_cast<QVBoxLayout*>(page_->layout())->insertWidget(0, banner);
  banner->hide();
}

void KeptViewsStack::showLoading() {
  showStateView(Shown::loading, QString(), [] { return asyncStateViewFor(AsyncPhase::loading, {}, nullptr); });
}

void KeptViewsStack::showRetrying(const AsyncViewTexts& texts) {
  showStateView(Shown::retrying, texts.retryingMessage,
                [&texts] { return asyncStateViewFor(AsyncPhase::retrying, texts, nullptr); });
}

void KeptViewsStack::showFailure(const QString& message, std::function<void()> retry,
                                 std::optional<QString> retryLabel) {
  // "Offline" gives "Offline|r" with a retry and "Offline|-" without, so gaining or losing the
  // button rebuilds the view. The key is made before retry is moved from.
  const QString key = message + QLatin1Char('|') + (retry ? QLatin1Char('r') : QLatin1Char('-'));
  showStateView(Shown::failure, key, [this, &message, &retry, &retryLabel] {
    return new ErrorRetryView(message, std::move(retry), std::move(retryLabel), this);
  });
}

void KeptViewsStack::showOther(QWidget* view) {
  if (view != other_) {
    if (other_) drop(other_);
    other_ = view;
    keep(view);
  }
  bringUp(view, Shown::other);
}

// `make` runs before this returns or not at all, which is why callers may capture their arguments
// by reference.
void KeptViewsStack::showStateView(Shown shown, const QString& key, const std::function<QWidget*()>& make) {
  if (!state_ || shown != stateShown_ || key != stateKey_) {
    QWidget* view = make();
    if (!stateViewKey_.isEmpty()) view->setObjectName(stateViewKey_);
    if (state_) drop(state_);
    state_ = view;
    stateShown_ = shown;
    stateKey_ = key;
    keep(view);
  }
  bringUp(state_, shown);
}

void KeptViewsStack::showData(bool stale) {
  if (banner_) banner_->setVisible(stale);
  bringUp(page_, Shown::data);
}

void KeptViewsStack::bringUp(QWidget* view, Shown shown) {
  shown_ = shown;
  // isHidden reports the view's own flag, not whether its window is on screen, so this shortcut
  // also holds before the stack is first shown. shown_ is set above it because the kind can change
  // while the view stays.
  if (shownView_ == view && !view->isHidden()) return;
  for (QWidget* kept : {page_, state_.data(), other_.data()}) {
    if (kept && kept != view) kept->hide();
  }
  view->show();
  shownView_ = view;
}

// Gives back the data view itself, not the page_ wrapper that holds it and the banner.
QWidget* KeptViewsStack::current() const { return shownView_ == page_ ? data_ : shownView_.data(); }

bool KeptViewsStack::showPhase(AsyncPhase phase, const std::exception_ptr& error, const AsyncViewTexts& texts,
                               ErrorOverData overData) {
  switch (phase) {
    case AsyncPhase::loading: showLoading(); return false;
    case AsyncPhase::retrying: showRetrying(texts); return false;
    case AsyncPhase::failed: showFailureOf(error, texts); return false;
    case AsyncPhase::data: break;
  }
  if (error && overData == ErrorOverData::failure) {
    showFailureOf(error, texts);
    return false;
  }
  // An error that reaches this point belongs to a failed reload under the staleBanner choice, so
  // it only marks the data as stale.
  showData(error != nullptr);
  return true;
}

// The text is resolved first and serves as both key and content: a second error with the same
// wording keeps the view. Clearing errorTextFor in the copy makes the resolved text the one handed
// on.
void KeptViewsStack::showFailureOf(const std::exception_ptr& error, const AsyncViewTexts& texts) {
  AsyncViewTexts shown = texts;
  shown.errorText = failureText(error, texts);
  shown.errorTextFor = {};
  showStateView(Shown::failure, shown.errorText,
                [&shown, &error] { return asyncStateViewFor(AsyncPhase::failed, shown, error); });
}

// The first match wins: the screen's mapping of this error, its fixed text, then the error's own
// message. With no error the fixed text is returned even if empty.
QString KeptViewsStack::failureText(const std::exception_ptr& error, const AsyncViewTexts& texts) const {
  if (texts.errorTextFor && error) {
    if (std::optional<QString> mapped = texts.errorTextFor(error)) return *mapped;
  }
  if (!texts.errorText.isEmpty() || !error) return texts.errorText;
  return errorMessage(error, l10nOf(this));
}

}  // namespace corvel
