#pragma once
// Where a screen's data stands, and the views of the states before the data: loading, retrying
// after a failure, failed.

#include "app/ui/async_phase.h"
#include "platform/reactive/async_value.h"

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

namespace corvel {

// A value that is present gives data (also while it reloads and after a failed reload); else no
// error gives loading; else loading again gives retrying; else failed.
template <typename T>
AsyncPhase phaseOf(const platform::AsyncValue<T>& value) {
  if (value.hasValue()) return AsyncPhase::data;
  if (!value.hasError()) return AsyncPhase::loading;
  if (value.isLoading()) return AsyncPhase::retrying;
  return AsyncPhase::failed;
}

// Padding 24. With custom content: that alone. Otherwise a centred column: the leading view, 8 px
// and the message in a centred row; then, with an action, 10 px and a button with the label.
class AsyncStateView : public QWidget {
  Q_OBJECT
 public:
  struct Fields {
    std::optional<QString> message;
    QWidget* content = nullptr;  // owned by the view
    QString actionLabel;
    QWidget* leading = nullptr;  // owned by the view
    std::function<void()> action;
  };

  explicit AsyncStateView(Fields fields, QWidget* parent = nullptr);
};

// What asyncView needs besides the value.
struct AsyncViewTexts {
  std::function<void()> onRetry;
  QString retryLabel;
  QString retryingMessage;
  QString errorText;
  // A text for a given failure, or none to use errorText.
  std::function<std::optional<QString>(std::exception_ptr)> errorTextFor;
};

// The loading view (a centred ring, stroke 4.5), the retrying view (the message beside a 14 px ring
// and the retry button) and the failed view (the mapped error text or the error text, and the
// retry button).
QWidget* asyncStateViewFor(AsyncPhase phase, const AsyncViewTexts& texts, std::exception_ptr error);

// The view for `value`: the data builder with the value and a stale flag (the value is present
// with an error: its last reload failed), else the state view of its phase.
template <typename T>
QWidget* asyncView(const platform::AsyncValue<T>& value, const std::function<QWidget*(const T&, bool stale)>& data,
                   const AsyncViewTexts& texts) {
  const AsyncPhase phase = phaseOf(value);
  if (phase == AsyncPhase::data) return data(value.value(), value.hasError());
  return asyncStateViewFor(phase, texts, value.error());
}

}  // namespace corvel
