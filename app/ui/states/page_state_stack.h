#pragma once
// A page that is, as a whole, one of three views of the provider it shows: a centred loader while
// nothing has loaded, the error with Retry once a load has failed (also over data it showed), and
// the page itself, a column that scrolls under pull to refresh. The page's widgets stay alive while
// the loader or the error is up, so they come back as they were (scroll position included).

#include "app/ui/refresh_data_groups.h"
#include "platform/reactive/async_value.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class QScrollArea;
class QStackedLayout;

namespace corvel {

class ErrorRetryView;
class RefreshableScroll;

class PageStateStack : public QWidget {
  Q_OBJECT
 public:
  enum class Shown { loader, error, page };

  // A pull reloads every data group, then awaits `extra`; with RefreshScope::callbackOnly it only
  // awaits `extra` (a page that reloads its own list and nothing else).
  PageStateStack(ExtraRefresh extra, QWidget* parent, RefreshScope scope = RefreshScope::allDataGroups);

  // The page's widgets go here; it paints no ground of its own.
  QWidget* content() const { return content_; }
  QScrollArea* scroll() const { return scroll_; }
  RefreshableScroll* refresh() const { return refresh_; }

  // The loader with `margin` on every side.
  void showLoader(int margin);
  // The error view; shown again with the same message it is kept as it is.
  void showError(const QString& message, std::function<void()> retry, const QString& retryLabel);
  void showPage();
  Shown shown() const { return shown_; }

  // The loader (32 px margin) or the error of `value` ("Retry" runs `retry`) as pageStateOf has it;
  // true when the page itself is to show: the caller fills it and calls showPage.
  template <typename T>
  bool showStateOf(const platform::AsyncValue<T>& value, std::function<void()> retry);

 private:
  void showOnly(QWidget* view, Shown shown);
  bool showState(Shown shown, const std::exception_ptr& error, std::function<void()> retry);

  QStackedLayout* stack_;
  QScrollArea* scroll_;
  QWidget* content_;
  RefreshableScroll* refresh_;
  QPointer<QWidget> loader_;
  QPointer<ErrorRetryView> error_;
  QString errorMessage_;
  Shown shown_ = Shown::page;
};

// What a page of `value` shows: the error once a load failed, also over a value that a reload
// failed for; the page with a value (also while it reloads); else the loader (a first load, and a
// load again after Retry dropped the failed value).
template <typename T>
PageStateStack::Shown pageStateOf(const platform::AsyncValue<T>& value) {
  if (value.hasError() && (value.hasValue() || !value.isLoading())) return PageStateStack::Shown::error;
  if (value.hasValue()) return PageStateStack::Shown::page;
  return PageStateStack::Shown::loader;
}

template <typename T>
bool PageStateStack::showStateOf(const platform::AsyncValue<T>& value, std::function<void()> retry) {
  return showState(pageStateOf(value), value.error(), std::move(retry));
}

// A page's extra refresh: awaits the load of `provider` in flight (or its value) in the container
// of `view`; nothing once the view is gone. The provider is one of the app's global providers.
template <typename Kind>
QCoro::Task<void> awaitProviderOf(QPointer<QWidget> view, const platform::ProviderOf<Kind>& provider) {
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  QCoro::Task<typename Kind::Value> reload = container->future(provider);
  (void)co_await std::move(reload);
}

}  // namespace corvel
