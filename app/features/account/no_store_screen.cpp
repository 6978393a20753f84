/*
 * Builds a scrolling card page once, in the constructor, and leaves every changing text,
 * visibility and enabled state to updateView(). That method runs at the end of construction, as
 * the consumer's callback, and before and after a join. A scanned code goes from openScanner()
 * through the launcher's callback to joinStoreFromNoStore(), which spawns runJoin(). busy_ is set
 * for the whole of runJoin() and keeps a second join from starting; error_ and tokenStale_ carry a
 * failed join's outcome into the next updateView().
 */
#include "app/features/account/no_store_screen.h"

#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/features/account/invite_error_message.h"
#include "app/features/account/join_cancelled_exception.h"
#include "app/features/account/join_store_flow.h"
#include "app/features/account/join_store_texts.h"
#include "app/features/support/support_providers.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/gradient_button.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/painters/brand_mark.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/states/surface_card.h"
#include "app/ui/text_link_button.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <exception>

namespace corvel {
namespace {

const QString noStoreTag = QStringLiteral("[ho-so] ");
constexpr int markBoxSide = 56;
constexpr int markSide = 40;
constexpr int scanButtonHeight = 56;
constexpr int cardPadding = 20;
constexpr int cardGap = 12;
constexpr int pagePadding = 16;

// The brand mark in white on a rounded, lightly tinted box.
class NoStoreMarkBox final : public QWidget {
 public:
  explicit NoStoreMarkBox(QWidget* parent) : QWidget(parent) {
    setFixedSize(markBoxSide, markBoxSide);
    auto* mark = new BrandMark(markSide, true, this);
    // Centred by hand, as the box has no layout: (56 - 40) / 2 leaves 8 px on each side.
    mark->move((markBoxSide - markSide) / 2, (markBoxSide - markSide) / 2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(palette::onAccent, 0.14));
    p.drawRoundedRect(QRectF(rect()), 16, 16);
  }
};

// The label starts empty and gets its text from updateView(); `key` is only its object name. Word
// wrap lets a long text grow in height instead of widening the card.
PlainLabel* cardText(const QString& key, const QFont& font, QRgb color, QWidget* parent) {
  auto* label = new PlainLabel({}, font, color, parent);
  label->setObjectName(key);
  label->setWordWrap(true);
  return label;
}

TextLinkButton* linkButton(const QString& key, QWidget* parent) {
  auto* button = new TextLinkButton({}, parent);
  button->setObjectName(key);
  button->setCursor(Qt::PointingHandCursor);
  // On a narrow window the text is cut with "…" rather than widening the card.
  button->setMinimumWidth(1);
  return button;
}

}  // namespace

// The consumer only stores the callback here. updateView() uses the widget pointers, which have no
// value until the body has made the widgets, so its first call must stay the last line of the
// body.
NoStoreScreen::NoStoreScreen(QWidget* parent, platform::Scheduler& scheduler)
    : QWidget(parent), scanner_(this, scheduler), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("no-store-screen"));
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The page is resized with the viewport, so its content wraps or is cut to the width and needs
  // no sideways scrolling.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // An opaque viewport would cover the gradient that paintEvent() draws on the screen itself.
  scroll->viewport()->setAutoFillBackground(false);
  auto* page = new QWidget;
  scroll->setWidget(page);
  page->setAutoFillBackground(false);  // setWidget turned it on: the gradient shows through
  makeColumn(this)->addWidget(scroll);

  QVBoxLayout* pageColumn = makeColumn(page, 0, pagePadding);
  auto* column = new QWidget(page);
  column->setMaximumWidth(maxColumnWidth);
  QVBoxLayout* inner = makeColumn(column, 20);
  inner->addWidget(new NoStoreMarkBox(column), 0, Qt::AlignHCenter);

  auto* cardContent = new QWidget;
  QVBoxLayout* card = makeColumn(cardContent, cardGap);
  title_ = cardText(QStringLiteral("no-store-title"), appFont(20, 800), palette::text, cardContent);
  title_->setAlignment(Qt::AlignHCenter);
  body_ = cardText(QStringLiteral("no-store-text"), appFont(14), palette::mutedText, cardContent);
  body_->setAlignment(Qt::AlignHCenter);
  card->addWidget(title_);
  card->addWidget(body_);
  errorBar_ = new InfoBar(InfoBarSeverity::error, cardContent);
  errorBar_->setObjectName(QStringLiteral("no-store-error"));
  card->addWidget(errorBar_);
  scan_ = new GradientButton({}, cardContent);
  scan_->setObjectName(QStringLiteral("no-store-scan"));
  scan_->setIconName(QStringLiteral("qr_code_scanner"));
  scan_->setFixedHeight(scanButtonHeight);
  scan_->setMouseCursor(Qt::PointingHandCursor);
  scan_->setOnPressed([this] { openScanner(); });
  card->addWidget(scan_);
  hint_ = cardText(QStringLiteral("no-store-paste-hint"), appFont(13), palette::mutedText, cardContent);
  hint_->setAlignment(Qt::AlignHCenter);
  card->addWidget(hint_);
  support_ = linkButton(QStringLiteral("no-store-support"), cardContent);
  // The router is looked up at the click, not at construction; without one the click does nothing.
  connect(support_, &QPushButton::clicked, this, [this] {
    if (platform::Router* router = platform::Router::of(this)) router->go(QStringLiteral("/me/support"));
  });
  logout_ = linkButton(QStringLiteral("no-store-logout"), cardContent);
  connect(logout_, &QPushButton::clicked, this,
          [this] { platform::spawn(consumer_.read(sessionControllerProvider)->logout(), noStoreTag); });
  deleteAccount_ = linkButton(QStringLiteral("no-store-delete-account"), cardContent);
  deleteAccount_->setFont(appFont(13, 500));
  deleteAccount_->setColors(
      {QColor::fromRgb(palette::mutedText), QColor::fromRgb(palette::text), QColor::fromRgb(palette::disabledText)});
  connect(deleteAccount_, &QPushButton::clicked, this, [this] {
    if (platform::Router* router = platform::Router::of(this)) {
      platform::spawn(router->push(QStringLiteral("/me/account/identity-delete")), noStoreTag);
    }
  });
  card->addWidget(support_, 0, Qt::AlignHCenter);
  card->addWidget(logout_, 0, Qt::AlignHCenter);
  card->addWidget(deleteAccount_, 0, Qt::AlignHCenter);
  inner->addWidget(new SurfaceCard(cardContent, cardPadding, column));

  // A little above the middle.
  pageColumn->addStretch(2);
  // The column takes nearly all the width until it reaches its maximum, then the two side
  // stretches share the rest. With 968 px of room the column stops at 460 and each side gets 254.
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  centred->addWidget(column, 100);
  centred->addStretch(1);
  pageColumn->addLayout(centred);
  // With 500 px of height to spare, 200 go above the column and 300 below it.
  pageColumn->addStretch(3);
  updateView();
}

QString NoStoreScreen::titleText() const { return title_->text(); }
QString NoStoreScreen::bodyText() const { return body_->text(); }

// Sets the whole page from the fields and the providers, so it can run at any time once the
// widgets exist. All three providers are watched before the first branch, so a change in any of
// them is noticed whichever text is showing.
void NoStoreScreen::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const bool leftStaff = consumer_.watch(noStoreJoinedProvider);
  const CurrentStaff current = consumer_.watch(currentStaffProvider);
  const int unread = consumer_.watch(supportUnreadCountProvider);
  if (leftStaff) {
    title_->setText(l10n.text(join_texts::noLongerOnStaffTitle));
    body_->setText(l10n.text(join_texts::noLongerOnStaffText));
  } else {
    title_->setText(l10n.text(join_texts::notJoinedTitle));
    body_->setText(current.staff
                       ? l10n.text(join_texts::welcome) + current.staff->fullName + l10n.text(join_texts::welcomeRest)
                       : l10n.text(join_texts::accountReady));
  }
  // Visibility follows whether an error is set, not its text: an error with an empty message would
  // still show the bar.
  errorBar_->setMessage(error_.value_or(QString()));
  errorBar_->setVisible(error_.has_value());
  // With a stale token another scan is not offered; support, sign-out and deleting the account
  // stay on the card.
  scan_->setVisible(!tokenStale_);
  hint_->setVisible(!tokenStale_);
  hint_->setText(l10n.text(join_texts::pasteHint));
  const QString scanText = l10n.text(join_texts::scanInviteCode);
  // The ring is swapped only when busy_ has changed since the last call. Without spinnerShown_, a
  // provider change during a join would replace the running ring with a new one.
  if (busy_ != spinnerShown_) {
    spinnerShown_ = busy_;
    if (busy_) {
      auto* spinner = new ProgressRing(20, 2.5);
      spinner->setColor(QColor::fromRgb(palette::onAccent));
      scan_->setChild(spinner);
    } else {
      scan_->setChild(nullptr);
    }
  }
  // While busy the spinner shows alone; the button keeps its name.
  scan_->setText(busy_ ? QString() : scanText);
  scan_->setSemanticLabel(scanText);
  scan_->setEnabled(!busy_);
  QString supportText = l10n.text(join_texts::needHelp);
  // With 3 unread replies the link gets " · 3" and the suffix; with 0 it stays plain.
  if (unread >= 1) supportText += QStringLiteral(" · ") + QString::number(unread) + l10n.text(join_texts::unreadSuffix);
  support_->setText(supportText);
  logout_->setText(l10n.text(join_texts::logout));
  deleteAccount_->setText(l10n.text(join_texts::deleteAccount));
  // The ways out are locked too, so that a sign-out or a deletion cannot be started from here
  // while a join runs.
  for (QWidget* button :
       {static_cast<QWidget*>(support_), static_cast<QWidget*>(logout_), static_cast<QWidget*>(deleteAccount_)}) {
    button->setEnabled(!busy_);
  }
}

void NoStoreScreen::openScanner() {
  if (busy_ || tokenStale_) return;
  // The code arrives later, when the page may be gone; the guarded pointer then drops it.
  scanner_.open([screen = QPointer<NoStoreScreen>(this)](QString code) {
    if (screen) screen->joinStoreFromNoStore(code);
  });
}

// busy_ is checked again because openScanner() checked it before the sheet opened, and a join may
// have begun since.
void NoStoreScreen::joinStoreFromNoStore(const QString& code) {
  if (busy_) return;
  platform::spawn(runJoin(QPointer<NoStoreScreen>(this), code), noStoreTag);
}

// Static, with its arguments by value, so that the coroutine never relies on a `this` that can be
// destroyed while it waits. `screen` must be alive at the call: it is used before the first wait
// without a check.
QCoro::Task<> NoStoreScreen::runJoin(QPointer<NoStoreScreen> screen, QString code) {
  // The success dialog goes over the window: the router replaces this page once the session
  // has the new store.
  const QPointer<QWidget> root = screen->window();
  // A QCoro task runs at once up to its first suspension, so busy_ is already set when
  // joinStoreFromNoStore() returns.
  screen->busy_ = true;
  screen->error_.reset();
  screen->updateView();
  // The try block ends in one of three ways: `joined` is set, `failure` is set, or neither is. The
  // last covers a cancelled preview, a running switch and a changed session, which end the join
  // without a message.
  std::optional<JoinStoreResult> joined;
  std::exception_ptr failure;
  try {
    joined = co_await joinStoreWithPreview(screen.data(), code);
  } catch (const JoinCancelledException&) {
  } catch (const WorkplaceChangeRunning&) {
    // A switch runs elsewhere: nothing was sent.
  } catch (const SessionChangedMeanwhile&) {
  } catch (...) {
    failure = std::current_exception();
  }
  // Needs only the window, so the person is told of the join even when the page is already gone.
  // If the page is still there, it stays busy until the dialog closes.
  if (joined && root) {
    const AppLocalizations& l10n = l10nOf(root);
    co_await showResultDialog(root, true, l10n.text(join_texts::youHaveJoined) + joined->storeName + QLatin1Char('.'));
  }
  // Either wait above may have outlived the page; its fields must not be touched then.
  if (!screen) co_return;
  if (failure) {
    screen->error_ = inviteErrorMessage(failure, l10nOf(screen));
    // Any other failure code sets this back to false, which keeps the scan button for another try.
    screen->tokenStale_ = failureCodeOf(failure) == QStringLiteral("JOINED_BUT_TOKEN_STALE");
  }
  screen->busy_ = false;
  screen->updateView();
}

// The backdrop seen through the unfilled viewport and page.
void NoStoreScreen::paintEvent(QPaintEvent*) { paintGradientCard(this, palette::backdropGradient, 0); }

}  // namespace corvel
