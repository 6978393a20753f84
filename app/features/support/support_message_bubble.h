#pragma once
// One message of the conversation. An announcement is a full-width amber card with a megaphone,
// "Announcement", its time and its body. A chat line is a bubble at most 80 % of the window wide:
// the user's own on the right in the brand colour (its bottom-right corner less rounded), the
// support team's on the left in white with a border (its bottom-left corner less rounded) and the
// sender's name first. The time goes under the body; bodies can be selected.

#include "app/features/support/support_message.h"

#include <QString>
#include <QWidget>

namespace corvel {

class IconView;
class PlainLabel;

class SupportMessageBubble final : public QWidget {
  Q_OBJECT
 public:
  static constexpr double widthShare = 0.8;

  explicit SupportMessageBubble(QWidget* parent);

  // timeText: the message's time as the chat shows it.
  void setMessage(const SupportMessage& message, const QString& timeText);
  const SupportMessage& message() const { return message_; }
  QWidget* box() const { return box_; }
  PlainLabel* body() const { return body_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  void fitBox();

  SupportMessage message_;
  QString timeText_;
  QWidget* box_;
  IconView* noticeIcon_;
  PlainLabel* sender_;
  PlainLabel* time_;
  PlainLabel* noticeTime_;
  PlainLabel* body_;
};

}  // namespace corvel
