#pragma once
// The conversation's body, the first of: a spinner while the full load runs; the no-identity view;
// the failure with "Retry"; the messages drawn bottom-up (the newest at the bottom, "Load older
// messages" at the top while there may be more); "No messages yet". The messages are a keyed list,
// one bubble per message id, and the list stays anchored to its bottom: new messages keep it at
// the newest, an older page comes in above without moving what is in view.

#include "app/features/support/support_chat_state.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

class QScrollArea;
class QStackedLayout;

namespace corvel {

class KeyedList;
class PlainLabel;
class ProgressRing;
class SecondaryButton;
class SupportNoIdentityView;

class SupportMessageList final : public QWidget {
  Q_OBJECT
 public:
  enum class Shown { loading, noIdentity, error, messages, empty };

  SupportMessageList(std::function<void()> onRetry, std::function<void()> onLoadOlder, QWidget* parent);

  // now: for the messages' times.
  void setState(const SupportChatState& state, const QDateTime& now);
  Shown shown() const { return shown_; }
  KeyedList* list() const { return list_; }
  QScrollArea* scroll() const { return scroll_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void showCase(Shown shown, QWidget* view);
  void showMessages(const SupportChatState& state, const QDateTime& now);
  void keepBottom();
  void retranslate();

  QStackedLayout* stack_;
  QWidget* loader_;
  SupportNoIdentityView* noIdentity_ = nullptr;
  QWidget* error_;
  PlainLabel* errorText_;
  SecondaryButton* retry_;
  QScrollArea* scroll_;
  QWidget* olderRow_;
  SecondaryButton* older_;
  ProgressRing* olderRing_;
  KeyedList* list_;
  QWidget* empty_;
  PlainLabel* emptyText_;
  Shown shown_ = Shown::loading;
  // How far the view is from the list's bottom; kept as the list grows.
  int fromBottom_ = 0;
  bool anchoring_ = false;
};

}  // namespace corvel
