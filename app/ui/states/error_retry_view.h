#pragma once
// A failure with an optional retry button, in a scrollable list so that it also works inside a
// pull-to-refresh scroll.

#include <QScrollArea>
#include <functional>
#include <optional>

namespace corvel {

class ErrorRetryView : public QScrollArea {
  Q_OBJECT
 public:
  // Without a label the button reads the text object's "Thử lại" / "Retry". Build it with a parent
  // inside the app's text scope.
  ErrorRetryView(const QString& message, std::function<void()> action = {},
                 std::optional<QString> actionLabel = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace corvel
