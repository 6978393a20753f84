/*
 * Keeps one page per state of the conversation in a stacked layout and swaps between them.
 * setState picks the page in a fixed order of precedence; when there are messages, showMessages
 * hands the keyed list new callbacks and then puts the scroll position back. That position is held
 * as a distance from the bottom: the scroll bar's valueChanged records it, and keepBottom applies
 * it again after an update and whenever the scroll range changes. The fixed texts come from
 * retranslate, which runs at the end of construction and again on a locale change.
 */
#include "app/features/support/support_message_list.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_chat_times.h"
#include "app/features/support/support_message_bubble.h"
#include "app/features/support/support_no_identity_view.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/lists/list_keys.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <algorithm>

namespace corvel {
namespace {

// Used for the column and for the keyed list alike, so the row for older messages stands as far
// from the first bubble as the bubbles stand from each other.
constexpr int supportMessageGap = 8;

// The equal stretches above and below share the spare height, which centres the children
// vertically. Adding a child to the column also gives it a parent, so callers may pass widgets
// made without one.
QWidget* supportCentredColumn(QWidget* parent, QList<QWidget*> children) {
  auto* view = new QWidget(parent);
  QVBoxLayout* column = makeColumn(view, 12, 24);
  column->addStretch(1);
  for (QWidget* child : children) column->addWidget(child, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return view;
}

}  // namespace

SupportMessageList::SupportMessageList(std::function<void()> onRetry, std::function<void()> onLoadOlder,
                                       QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("support-message-list"));
  auto* ring = new ProgressRing(28, 3);
  ring->setColor(QColor::fromRgba(palette::accent));
  loader_ = supportCentredColumn(this, {ring});
  loader_->setObjectName(QStringLiteral("support-loading"));

  errorText_ = new PlainLabel(QString(), appFont(14, 500), palette::text);
  errorText_->setAlignment(Qt::AlignHCenter);
  retry_ = new SecondaryButton;
  retry_->setObjectName(QStringLiteral("support-retry"));
  retry_->setOnPressed(std::move(onRetry));
  error_ = supportCentredColumn(this, {errorText_, retry_});
  error_->setObjectName(QStringLiteral("support-error"));

  emptyText_ = new PlainLabel(QString(), appFont(14, 500), palette::chromeBodyText);
  emptyText_->setAlignment(Qt::AlignHCenter);
  empty_ = supportCentredColumn(
      this, {new IconView(QStringLiteral("support_agent"), 48, QColor::fromRgba(palette::accentStrong)), emptyText_});
  empty_->setObjectName(QStringLiteral("support-empty"));

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("support-messages"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // Stretches the content to at least the viewport's height. Without it the stretch above the
  // messages would have no room to push a short conversation down to the bottom.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  QVBoxLayout* column = makeColumn(content, supportMessageGap, QMargins(12, 12, 12, 12));
  column->addStretch(1);
  olderRow_ = new QWidget(content);
  auto* olderLayout = makeColumn(olderRow_);
  older_ = new SecondaryButton(QString(), olderRow_);
  older_->setObjectName(QStringLiteral("support-load-older"));
  older_->setOnPressed(std::move(onLoadOlder));
  olderRing_ = new ProgressRing(20, 2, olderRow_);
  olderRing_->setObjectName(QStringLiteral("support-loading-older"));
  olderRing_->setColor(QColor::fromRgba(palette::accent));
  olderLayout->addWidget(older_, 0, Qt::AlignHCenter);
  olderLayout->addWidget(olderRing_, 0, Qt::AlignHCenter);
  column->addWidget(olderRow_);
  list_ = new KeyedList(content);
  list_->setObjectName(QStringLiteral("support-message-rows"));
  list_->buildOnlyInView();
  list_->setSpacing(0, supportMessageGap);
  column->addWidget(list_);
  scroll_->setWidget(content);
  // These two calls must follow setWidget, which turns the content's background fill on.
  scroll_->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);

  QScrollBar* bar = scroll_->verticalScrollBar();
  // Records the distance only for moves that keepBottom did not make. With a maximum of 1000 and a
  // value of 700 it stores 300.
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
    if (!anchoring_) fromBottom_ = bar->maximum() - value;
  });
  // Covers growth outside setState too, such as bubbles that wrap to more lines in a narrower
  // window.
  connect(bar, &QScrollBar::rangeChanged, this, [this] { keepBottom(); });

  // The cast gives the braced list a single element type, which the loop needs to compile.
  for (QWidget* view : {loader_, error_, static_cast<QWidget*>(scroll_), empty_}) stack_->addWidget(view);
  stack_->setCurrentWidget(loader_);
  retranslate();
}

// The order of the tests is the rule: a running load hides an error, and an error hides messages
// the state still holds. The empty page is reached only with no load, no error and no messages.
void SupportMessageList::setState(const SupportChatState& state, const QDateTime& now) {
  if (state.loading) return showCase(Shown::loading, loader_);
  if (state.error && isNoIdentityError(state.error)) {
    // Built on first need, then kept in the stack and used again.
    if (!noIdentity_) {
      noIdentity_ = new SupportNoIdentityView(this);
      stack_->addWidget(noIdentity_);
    }
    return showCase(Shown::noIdentity, noIdentity_);
  }
  if (state.error) {
    errorText_->setText(errorMessage(state.error, l10nOf(this)));
    return showCase(Shown::error, error_);
  }
  if (state.messages.isEmpty()) return showCase(Shown::empty, empty_);
  showMessages(state, now);
}

void SupportMessageList::showCase(Shown shown, QWidget* view) {
  shown_ = shown;
  stack_->setCurrentWidget(view);
}

void SupportMessageList::showMessages(const SupportChatState& state, const QDateTime& now) {
  // Must be read before showCase overwrites shown_.
  const bool wasShown = shown_ == Shown::messages;
  // The list runs oldest first, down to the newest at the bottom.
  QList<SupportMessage> ordered(state.messages.crbegin(), state.messages.crend());
  QStringList ids;
  for (const SupportMessage& message : ordered) ids << message.id;
  // Keys follow the ids and not the positions: when 50 older messages arrive, the one at index 0
  // moves to index 50 but keeps its key.
  const QStringList keys = listKeysOf(ids, QStringLiteral("support-message-"));
  // Both callbacks hold their own copies of the data, so they stay valid if the list calls them
  // after this method has returned.
  list_->setItems(
      keys,
      [this, keys, ordered, now](int index) -> QWidget* {
        auto* bubble = new SupportMessageBubble(list_);
        bubble->setObjectName(keys.at(index));
        bubble->setMessage(ordered.at(index), supportMessageTime(ordered.at(index).createdAt, now));
        return bubble;
      },
      [ordered, now](QWidget* child, int index) {
        // The cast holds because the callback above builds nothing but bubbles.
        static_cast<SupportMessageBubble*>(child)->setMessage(ordered.at(index),
                                                              supportMessageTime(ordered.at(index).createdAt, now));
      });
  olderRow_->setVisible(state.hasOlder);
  // The ring takes the button's place while older messages load, so a second request cannot be
  // started from here.
  older_->setVisible(!state.loadingOlder);
  olderRing_->setVisible(state.loadingOlder);
  // Coming from another page the view starts at the newest message; an update of messages already
  // on show keeps the reader's distance.
  if (!wasShown) fromBottom_ = 0;
  showCase(Shown::messages, scroll_);
  keepBottom();
}

// With a stored distance of 300, a maximum that grows from 1000 to 1600 moves the value from 700
// to 1300, so the same messages stay in view. The flag keeps this move from being recorded: if the
// maximum fell to 100 the value would stop at 0, and recording it would replace the 300 with 100.
void SupportMessageList::keepBottom() {
  QScrollBar* bar = scroll_->verticalScrollBar();
  anchoring_ = true;
  bar->setValue(std::max(0, bar->maximum() - fromBottom_));
  anchoring_ = false;
}

void SupportMessageList::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

// Needs both buttons and the empty text to exist, hence its place at the end of the constructor.
void SupportMessageList::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  retry_->setText(texts.text(support_texts::retry));
  retry_->setAccessibleName(texts.text(support_texts::retry));
  older_->setText(texts.text(support_texts::loadOlder));
  older_->setAccessibleName(texts.text(support_texts::loadOlder));
  emptyText_->setText(texts.text(support_texts::noMessages));
}

}  // namespace corvel
