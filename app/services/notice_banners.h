#pragma once
// The banners above the shell's page that the notification services own. The system notice is in
// its least form: nothing to show yet, so it takes no space.

#include "platform/reactive/consumer.h"

#include <QWidget>
#include <optional>

namespace corvel {

class PlainLabel;
class TextLinkButton;

// The system notice above the page.
class SystemNoticeBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit SystemNoticeBanner(QWidget* parent = nullptr);
};

// While the user has turned the app's notifications off: a warning line with a button that opens
// the system's settings page of the app. It asks whether notifications are on when it is created
// and whenever the app comes back to the front; it shows only when the answer is exactly "off"
// (an error counts as no answer) and takes no space otherwise.
class NotificationsOffBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit NotificationsOffBanner(QWidget* parent = nullptr);

  // The last answer: none until one came.
  std::optional<bool> lastAnswer() const { return answer_; }
  void setAnswer(std::optional<bool> answer);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ask();
  void updateView();

  PlainLabel* text_;
  TextLinkButton* turnOn_;
  std::optional<bool> answer_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
