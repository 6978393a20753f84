/*
 * Puts the support chat together and links its parts. User actions, the socket, the timer and the
 * return to the foreground all end in calls to the controller, whose changed signal runs
 * updateView. That method is the one place where state, inbox and window width become visible
 * parts, so a new condition for showing something belongs there. The child widgets hold no link to
 * the controller, only callbacks given to them in the constructor.
 */
#include "app/features/support/support_chat_screen.h"

#include "app/auth/session_state.h"
#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/features/support/support_chat_header.h"
#include "app/features/support/support_chat_times.h"
#include "app/features/support/support_closed_session_bar.h"
#include "app/features/support/support_composer.h"
#include "app/features/support/support_conversation_panel.h"
#include "app/features/support/support_message_list.h"
#include "app/features/support/support_past_session_bar.h"
#include "app/features/support/support_providers.h"
#include "app/features/support/support_resolved_banner.h"
#include "app/features/support/support_session_bar.h"
#include "app/features/support/support_socket.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/form_factor.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

const QString supportScreenTag = QStringLiteral("[support] ");

// Tested from the widest down, with each breakpoint belonging to the wider class; in the other
// order the tablet test would also catch desktop widths.
int supportSideMargin(double width) {
  if (width >= desktopBreakpoint) return 32;
  if (width >= tabletBreakpoint) return 24;
  return 16;
}

}  // namespace

QString supportBackTarget(const std::optional<QString>& storeId) {
  // An empty store id counts the same as none.
  return storeId && !storeId->isEmpty() ? QStringLiteral("/me") : QStringLiteral("/no-store");
}

SupportChatScreen::SupportChatScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("support-chat-screen"));
  // Without this Qt would not paint the palette's window colour behind a plain child widget.
  setAutoFillBackground(true);
  QPalette ground = palette();
  ground.setColor(QPalette::Window, QColor::fromRgba(palette::canvas));
  setPalette(ground);

  platform::ProviderContainer& container = consumer_.container();
  // The screen is passed as parent, so the controller is deleted with it.
  controller_ = container.read(supportChatControllerFactoryProvider)(this);
  const SessionTime time = sessionTimeOf(this);
  clock_ = &time.clock;

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  column_ = new QWidget(this);
  outer->addWidget(column_, 0, Qt::AlignHCenter);
  columnLayout_ = makeColumn(column_, 12);

  // The callbacks hold a weak pointer and test it, so one that runs after the screen is gone does
  // nothing.
  const QPointer<SupportChatScreen> self(this);
  header_ = new SupportChatHeader(
      [self] {
        if (self) self->goBack();
      },
      [self] {
        if (self) platform::spawn(self->controller_->loadSupportMessages(), supportScreenTag);
      },
      column_);
  subtitle_ = new PlainLabel(QString(), appFont(13, 500), palette::mutedText, column_);
  subtitle_->setObjectName(QStringLiteral("support-subtitle"));
  sessionBar_ = new SupportSessionBar(
      [self](std::optional<QString> id) {
        if (self) self->controller_->selectSupportSession(std::move(id));
      },
      column_);
  conversation_ = new SupportConversationPanel(column_);
  QVBoxLayout* conversation = makeColumn(conversation_, 0, 1);
  banner_ = new SupportResolvedBanner(conversation_);
  list_ = new SupportMessageList(
      [self] {
        if (self) platform::spawn(self->controller_->loadSupportMessages(), supportScreenTag);
      },
      [self] {
        if (self) platform::spawn(self->controller_->loadOlderSupportMessages(), supportScreenTag);
      },
      conversation_);
  closedBar_ = new SupportClosedSessionBar(
      [self] {
        if (self) self->controller_->startNewSupportSession();
      },
      conversation_);
  pastBar_ = new SupportPastSessionBar(
      [self] {
        if (self) self->controller_->selectSupportSession(std::nullopt);
      },
      conversation_);
  composer_ = new SupportComposer(
      [self] {
        if (self) platform::spawn(self->sendSupportMessage(), supportScreenTag);
      },
      conversation_);
  // The banner sits in a row of its own so that hiding the row also removes the margins around it;
  // hiding the banner alone would leave an 8 px gap at the top.
  bannerRow_ = new QWidget(conversation_);
  makeColumn(bannerRow_, 0, QMargins(8, 8, 8, 0))->addWidget(banner_);
  conversation->addWidget(bannerRow_);
  conversation->addWidget(list_, 1);
  conversation->addWidget(closedBar_);
  conversation->addWidget(pastBar_);
  conversation->addWidget(composer_);

  columnLayout_->addWidget(header_);
  columnLayout_->addWidget(subtitle_);
  columnLayout_->addWidget(sessionBar_);
  columnLayout_->addWidget(conversation_, 1);

  // Opening, in order: the lifecycle, the socket, the first load, the timer, the events.
  resumed_ = new AppResumedSource(this);
  connect(resumed_, &AppResumedSource::resumed, this, [this] { onSupportLifecycleChange(); });
  socket_ = container.read(supportSocketFactoryProvider)();
  // Connected before the first load, which emits changed at once. That runs updateView, so the
  // widgets and the socket must all exist by this point.
  connect(controller_, &SupportChatController::changed, this, [this] { updateView(); });
  platform::spawn(controller_->loadSupportMessages(), supportScreenTag);
  // The periodic reload works beside the socket, so new messages also arrive when no event does.
  reloadTimer_ = time.scheduler.periodic(supportReloadPeriod, [self] {
    if (self) self->spawnSilentReload();
  });
  connect(socket_.get(), &SupportSocket::supportEvents, this, [this](SupportEvent event) { onSupportEvent(event); });

  retranslate();
  updateView();
}

SupportChatScreen::~SupportChatScreen() {
  // The timer stops first. The socket is then disconnected from this screen before it is disposed
  // of, so that nothing it emits while closing reaches a screen that is being destroyed.
  reloadTimer_.cancel();
  if (socket_) {
    socket_->disconnect(this);
    socket_->disposeSupportSocket();
  }
}

void SupportChatScreen::updateView() {
  const platform::AsyncValue<SupportInbox> inboxValue = consumer_.watch(supportInboxProvider);
  const std::optional<SupportInbox> inbox =
      inboxValue.valueOrNull() ? std::optional<SupportInbox>(*inboxValue.valueOrNull()) : std::nullopt;
  // Runs on every pass once the inbox has an id, so binding has to cope with being called again
  // with the same id.
  if (inbox && !inbox->id.isEmpty() && socket_) socket_->bindSupportSocket(inbox->id);

  const SupportChatState& state = controller_->state();
  const double width = screenWidth(this);
  const bool wide = width >= tabletBreakpoint;
  const bool past = viewingPastSession(state);
  const bool closedCurrent = isClosedCurrent(state, inbox);
  const QDateTime now = clock_->now();

  header_->setDesktop(width >= desktopBreakpoint);
  header_->setRefreshEnabled(!state.loading);
  sessionBar_->setBar(inbox, past, state.sessions, state.viewedSessionId, wide);
  conversation_->setWide(wide);

  const std::optional<SupportSession> viewed = viewedSupportSession(state);
  // The banner needs a resolved time, because the days left are worked out from the session. A
  // past session without one shows its bar but no banner.
  const bool showBanner = (past || closedCurrent) && viewed && viewed->resolvedAt;
  if (showBanner) banner_->setBanner(*viewed, purgeDaysLeft(*viewed, now));
  bannerRow_->setVisible(showBanner);

  list_->setState(state, now);

  // At most one of the two bars and the composer shows. A past session takes precedence over a
  // closed current one, and the composer is what remains. Without an identity all three are
  // hidden, as nothing could be sent.
  const bool noIdentity = isNoIdentityError(state.error);
  pastBar_->setVisible(!noIdentity && past);
  closedBar_->setVisible(!noIdentity && !past && closedCurrent);
  composer_->setVisible(!noIdentity && !past && !closedCurrent);
  composer_->setSending(state.sending);
}

QCoro::Task<> SupportChatScreen::sendSupportMessage() {
  const auto self = platform::guardOf(this);
  const QString text = composer_->text();
  const SupportSendResult result = co_await controller_->sendSupportMessage(text);
  if (!self) co_return;
  // The text is cleared only after a successful send, so after a failure it is still there for the
  // retry.
  if (result.sent) composer_->clear();
  // No failure also covers a refused text and a missing identity; the latter is shown through the
  // state, not in a dialog.
  if (!result.failure) co_return;
  const AppLocalizations& texts = l10nOf(this);
  const QString message = texts.text(support_texts::sendFailed) + u' ' + errorMessage(result.failure, texts);
  const QPointer<SupportChatScreen> again(this);
  // The retry runs this method from the top and reads the composer again. Unchanged text goes out
  // with the same key, and edited text gets a new one.
  std::function<void()> retry = [again] {
    if (again) platform::spawn(again->sendSupportMessage(), supportScreenTag);
  };
  co_await showResultDialog(this, false, message, std::move(retry));
}

void SupportChatScreen::onSupportEvent(SupportEvent event) {
  spawnSilentReload();
  // An assignee, the waiting state or the session may have changed.
  if (event != SupportEvent::message) refreshInbox();
}

void SupportChatScreen::onSupportLifecycleChange() {
  // The reconnect does not wait for any timer, and the reload after it fetches what arrived while
  // the app was away.
  if (socket_) socket_->reconnectSupportSocketNow();
  spawnSilentReload();
}

void SupportChatScreen::goBack() {
  const CurrentStaff current = consumer_.read(currentStaffProvider);
  // Without a staff record there is no store id either, so the way back leads to the page for no
  // store.
  const QString target = supportBackTarget(current.staff ? current.staff->storeId : std::nullopt);
  if (platform::Router* router = platform::Router::of(this)) router->go(target);
}

void SupportChatScreen::refreshInbox() { consumer_.refresh(supportInboxProvider); }

// Shared by the timer, the socket events and the return to the foreground. Calls may come close
// together, since the controller ignores one made while a full load, an older page or a send is
// running.
void SupportChatScreen::spawnSilentReload() { platform::spawn(controller_->silentReloadSupport(), supportScreenTag); }

void SupportChatScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int side = supportSideMargin(screenWidth(this));
  // The column fills a narrow screen and stops growing at maxColumnWidth; the outer layout then
  // centres it.
  column_->setFixedWidth(std::min(maxColumnWidth, width()));
  columnLayout_->setContentsMargins(side, 16, side, 16);
  // The width also decides the title size and the wide layout, so the view has to follow each
  // resize.
  updateView();
}

void SupportChatScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LocaleChange) return;
  retranslate();
  // Texts built from state, such as those set with the current time, are renewed by the full pass,
  // as retranslate covers only the subtitle.
  updateView();
}

// The header needs no call from here, because it handles the locale change itself.
void SupportChatScreen::retranslate() { subtitle_->setText(l10nOf(this).text(support_texts::subtitle)); }

}  // namespace corvel
