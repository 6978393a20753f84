/*
 * Shows a Google button once the server has supplied a client id, and runs the desktop sign-in
 * behind it. The constructor builds the widgets and schedules the fetch of the id; until it
 * arrives the Google button stays hidden. A click opens a dialog, waits for Google's id token and
 * passes it to onIdToken, while failures the user should see go to onError. updateView derives
 * what is visible and clickable from clientId_, busy_ and options_, so a change to any of these
 * must be followed by it. Both coroutines can outlive the widget, so after a co_await they touch
 * members only if the guard still holds.
 */
#include "app/auth/login/oauth_buttons.h"

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/google/google_buttons.h"
#include "app/auth/google/google_desktop_dialog.h"
#include "app/auth/google/google_desktop_errors.h"
#include "app/auth/google/google_desktop_sign_in.h"
#include "app/auth/google/google_texts.h"
#include "app/core/config/app_settings.h"
#include "app/core/log/debug_log.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/ui/app_fonts.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "platform/async/guard.h"
#include "platform/async/microtask.h"
#include "platform/async/spawn.h"
#include "platform/services/link_opener.h"
#include "platform/services/platform_registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <variant>

namespace corvel {
namespace {

constexpr char googleTag[] = "[auth] ";

constexpr int dividerGap = 24;  // above the divider
constexpr int buttonsGap = 12;  // above the buttons, below the divider or the content
constexpr int dividerWordMargin = 10;
constexpr int roundButtonGap = 16;

// A mistake of the program, not a failure to report to the user.
bool isProgrammingError(const std::exception_ptr& failure) {
  // The order matters: the first four types derive from std::exception, so its handler has to come
  // after them. An std::invalid_argument is a logic_error and gives true, a plain
  // std::runtime_error gives false, and a thrown int lands in the last handler and gives true.
  try {
    std::rethrow_exception(failure);
  } catch (const std::logic_error&) {
    return true;
  } catch (const std::bad_cast&) {
    return true;
  } catch (const std::bad_variant_access&) {
    return true;
  } catch (const std::bad_optional_access&) {
    return true;
  } catch (const std::exception&) {
    return false;
  } catch (...) {
    return true;
  }
}

QWidget* dividerLine(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A plain widget paints its palette's Window colour only with this on; without it the line would
  // be invisible.
  line->setAutoFillBackground(true);
  QPalette colours = line->palette();
  colours.setColor(QPalette::Window, QColor::fromRgb(palette::outline));
  line->setPalette(colours);
  return line;
}

void closeDialog(const QPointer<ModalRoute>& route) {
  // The QPointer is null once the route is destroyed, and a closing route is left alone. So the
  // sign-in can call this on success and again during clean-up.
  if (route && !route->isClosing()) route->dismiss();
}

}  // namespace

// The callback is empty because this component only reads providers and watches none. The argument
// has been moved from, so the body uses options_.
OAuthButtons::OAuthButtons(OAuthButtonsOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), consumer_(this, [] {}) {
  setObjectName(options_.key.isEmpty() ? QStringLiteral("oauth-buttons") : options_.key);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(buttonsGap);

  divider_ = new QWidget(this);
  divider_->setObjectName(QStringLiteral("oauth-divider"));
  auto* dividerRow = new QHBoxLayout(divider_);
  dividerRow->setContentsMargins(0, 0, 0, 0);
  dividerRow->setSpacing(0);
  dividerRow->addWidget(dividerLine(divider_), 1, Qt::AlignVCenter);
  dividerWord_ = new QLabel(divider_);
  dividerWord_->setTextFormat(Qt::PlainText);
  dividerWord_->setFont(appFont(12));
  dividerWord_->setContentsMargins(dividerWordMargin, 0, dividerWordMargin, 0);
  QPalette wordColours = dividerWord_->palette();
  wordColours.setColor(QPalette::WindowText, QColor::fromRgb(palette::mutedText));
  dividerWord_->setPalette(wordColours);
  dividerRow->addWidget(dividerWord_);
  dividerRow->addWidget(dividerLine(divider_), 1, Qt::AlignVCenter);
  column_->addWidget(divider_);

  // Only one of the two Google buttons is made, so the other methods test each pointer before
  // using it.
  if (options_.roundStyle) {
    roundRow_ = new QWidget(this);
    roundRow_->setObjectName(QStringLiteral("hang-nut-tron-mang-xa-hoi"));
    auto* row = new QHBoxLayout(roundRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(roundButtonGap);
    row->addStretch();
    roundButton_ = new GoogleRoundButton(roundRow_);
    row->addWidget(roundButton_);
    connect(roundButton_, &QAbstractButton::clicked, this, &OAuthButtons::startSignIn);
    if (options_.extraRoundButton) {
      // The factory may return null; the row then holds the Google button alone.
      extraButton_ = options_.extraRoundButton(roundRow_);
      if (extraButton_) row->addWidget(extraButton_);
    }
    row->addStretch();
    column_->addWidget(roundRow_);
  } else {
    nativeButton_ = new GoogleNativeButton(this);
    connect(nativeButton_, &QAbstractButton::clicked, this, &OAuthButtons::startSignIn);
    column_->addWidget(nativeButton_);
  }

  // Run before the id is known, so the component starts hidden unless there is an extra button.
  retranslate();
  updateView();
  // Once the component stands in its window, where it finds the providers.
  platform::scheduleMicrotask([this] { platform::spawn(loadDesktopClientId(), QString::fromLatin1(googleTag)); }, this);
}

OAuthButtons::~OAuthButtons() = default;

void OAuthButtons::setButtonsEnabled(bool enabled) {
  options_.enabled = enabled;
  updateView();
}

void OAuthButtons::setShowDivider(bool show) {
  options_.showDivider = show;
  updateView();
}

void OAuthButtons::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void OAuthButtons::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  const QString label = texts.text(google_texts::continueWithGoogle);
  dividerWord_->setText(texts.text(google_texts::divider));
  if (nativeButton_) nativeButton_->setText(label);
  if (roundButton_) {
    roundButton_->setToolTip(label);
    roundButton_->setAccessibleName(label);
  }
}

// With neither a client id nor an extra button the whole component is hidden; with only the extra
// button, that one shows and the Google button does not. Showing is skipped without a parent,
// because a parentless widget would open as a window of its own; hiding is done either way.
void OAuthButtons::updateView() {
  const bool google = clientId_.has_value();
  const bool extra = extraButton_ != nullptr;
  const bool any = google || extra;
  if (nativeButton_) nativeButton_->setVisible(google);
  if (roundButton_) roundButton_->setVisible(google);
  const bool clickable = options_.enabled && !busy_;
  if (nativeButton_) nativeButton_->setEnabled(clickable);
  if (roundButton_) roundButton_->setEnabled(clickable);
  // Ignores busy_: a running Google sign-in does not disable the extra button, only
  // options_.enabled does.
  if (extraButton_) extraButton_->setEnabled(options_.enabled);
  divider_->setVisible(options_.showDivider);
  // The top margin is 24 with the divider and 12 without it.
  column_->setContentsMargins(0, options_.showDivider ? dividerGap : buttonsGap, 0, 0);
  // Nothing at all, not even the divider, without a button to show.
  if (parentWidget() || !any) setVisible(any);
}

void OAuthButtons::startSignIn() { platform::spawn(startDesktopGoogleSignIn(), QString::fromLatin1(googleTag)); }

QCoro::Task<> OAuthButtons::loadDesktopClientId() {
  // Without a provider container there is nothing to ask, so the Google button just stays hidden.
  if (!platform::providerContainerOf(this)) {
    debugLog(googleTag, QStringLiteral("nút Google: không có kho provider, không hỏi client id"));
    co_return;
  }
  // Taken before the co_await, to tell afterwards whether the widget still exists.
  const auto self = platform::guardOf(this);
  // A local shared owner keeps the API alive while the request runs, even if the widget goes.
  const std::shared_ptr<AuthApi> api = consumer_.read(authApiProvider);
  std::optional<QString> id;
  try {
    QCoro::Task<std::optional<QString>> fetching = api->fetchGoogleDesktopClientId();
    id = co_await std::move(fetching);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    // A programming error goes on to spawn, while an ordinary failure such as a lost connection is
    // reported through onError and leaves the button hidden.
    if (isProgrammingError(failure)) throw;
    if (self && options_.onError) options_.onError(failure);
    co_return;
  }
  // No id, or an empty one, means that Google sign-in is not offered; this is not an error and
  // gives no message.
  if (!self || !id || id->isEmpty()) co_return;
  clientId_ = id;
  updateView();
}

QCoro::Task<> OAuthButtons::startDesktopGoogleSignIn() {
  // Nothing suspends between this test and busy_ = true below, so two quick clicks cannot both get
  // through.
  if (busy_ || !clientId_ || !options_.enabled) co_return;
  const auto self = platform::guardOf(this);
  // Whatever comes from the providers or members is read before the first co_await, because
  // consumer_ may be gone afterwards.
  GoogleDesktopEnvironment environment{
      .linkOpener = &consumer_.read(platformRegistryProvider)->get<platform::LinkOpener>(),
      .scheduler = consumer_.read(sessionSchedulerProvider),
      .authEndpoint = readAppSettings().googleAuthEndpoint,
  };
  const std::shared_ptr<AuthApi> api = consumer_.read(authApiProvider);
  const QString clientId = *clientId_;

  auto cancel = std::make_shared<GoogleCancelSignal>();
  busy_ = true;
  updateView();
  // Whenever the dialog goes, for whatever reason, the sign-in ends as cancelled (unless it ended).
  const QPointer<ModalRoute> route = openGoogleDesktopDialog(this);
  if (route) {
    // Both signals are needed: destroyed covers a route deleted without closing first. If no
    // dialog could be opened, the sign-in runs without a way to cancel it here.
    connect(route, &ModalRoute::closing, cancel.get(), &GoogleCancelSignal::fire);
    connect(route, &QObject::destroyed, cancel.get(), &GoogleCancelSignal::fire);
  }

  std::exception_ptr failure;
  try {
    QCoro::Task<QString> running = runGoogleDesktopSignIn(clientId, api, cancel, environment);
    const QString idToken = co_await std::move(running);
    // Closed before the token is passed on, so the dialog does not stay up while the app signs in.
    // If the widget has gone by now, the token is dropped.
    closeDialog(route);
    if (self && options_.onIdToken) {
      QCoro::Task<> signingIn = options_.onIdToken(idToken);
      co_await std::move(signingIn);
    }
  } catch (...) {
    // Kept instead of handled at once, so success and failure share the clean-up below.
    failure = std::current_exception();
  }
  closeDialog(route);

  // Sorts the failure in three: a GoogleDesktopHuy ends silently, a programming error is marked
  // for rethrowing, and the rest goes to onError if the widget still exists. onError runs while
  // busy_ is still true.
  bool propagate = false;
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const GoogleDesktopHuy&) {
      // Ended without a message: cancelled, timed out or refused at Google.
    } catch (...) {
      if (isProgrammingError(failure)) {
        propagate = true;
      } else if (self && options_.onError) {
        options_.onError(failure);
      }
    }
  }
  if (self) {
    busy_ = false;
    updateView();
  }
  // Thrown last, after busy_ is reset; thrown earlier, it would leave the button disabled for
  // good.
  if (propagate) std::rethrow_exception(failure);
}

}  // namespace corvel
