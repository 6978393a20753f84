/*
 * Asks the signed-in person to accept two documents and offers ways out. The constructor builds
 * the column with empty texts, then fills it through retranslate, applyLayout and updateView. The
 * tick callbacks and submitConsent change the state fields first and then call updateView, which
 * carries them to the widgets. While busy_ is set, a second submission is turned away and the
 * boxes and both buttons are disabled.
 */
#include "app/features/account/terms_consent_screen.h"

#include "app/auth/login/form_error_banner.h"
#include "app/auth/register/busy_spinner.h"
#include "app/auth/register/consent_checks.h"
#include "app/auth/session_controller.h"
#include "app/core/errors/error_message.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/consent_link_row.h"
#include "app/features/account/deletion_guide.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <stdexcept>

namespace corvel {
namespace {

const QString consentTag = QStringLiteral("[auth] ");
constexpr int consentBadgeSize = 48;
constexpr int consentSpinnerSize = 18;
constexpr int consentGap = 16;
constexpr int consentPhonePadding = 20;

// The round badge with the note icon.
class NoteBadge final : public QWidget {
 public:
  explicit NoteBadge(QWidget* parent) : QWidget(parent) { setFixedSize(consentBadgeSize, consentBadgeSize); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(palette::accentTint));
    painter.drawEllipse(QRectF(rect()));
    paintIcon(painter, QRectF(rect()), u"sticky_note_2", QColor::fromRgb(palette::accent), 24);
  }
};

// A thin line across the column.
class ThinDivider final : public QWidget {
 public:
  explicit ThinDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgb(palette::outline)); }
};

}  // namespace

// The column, on a white card with a light border on a tablet or desktop; bare on a phone.
class TermsConsentScreen::Card final : public QWidget {
 public:
  explicit Card(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("consent-card"));
    setMaximumWidth(maxColumnWidth);
  }
  void setFramed(bool framed) {
    framed_ = framed;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!framed_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, QRectF(rect()),
              CardStyle{.fill = palette::surface, .border = palette::outline, .radius = cardRadius});
  }

 private:
  bool framed_ = false;
};

TermsConsentScreen::TermsConsentScreen(LinkOpener openLink, QWidget* parent)
    : QWidget(parent), openLink_(std::move(openLink)) {
  setObjectName(QStringLiteral("terms-consent-screen"));
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the page grow to the viewport's height, which the stretches around the card need in order
  // to place it.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  scroll->setWidget(page);
  makeColumn(this)->addWidget(scroll);

  outer_ = makeColumn(page);
  card_ = new Card(page);
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  // A stretch of 100 against 1 on either side gives the card nearly the full width until it
  // reaches its maximum of 560 px; the rest then goes equally to both sides.
  centred->addWidget(card_, 100);
  centred->addStretch(1);
  // applyLayout changes the stretches above and below the card by their indexes 0 and 2, so the
  // order of these three items has to stay.
  outer_->addStretch(2);
  outer_->addLayout(centred);
  outer_->addStretch(3);

  QVBoxLayout* column = makeColumn(card_, consentGap);
  column->addWidget(new NoteBadge(card_), 0, Qt::AlignLeft);
  title_ = new PlainLabel({}, appFont(21, 800), palette::text, card_);
  title_->setObjectName(QStringLiteral("consent-title"));
  column->addWidget(title_);
  body_ = new PlainLabel({}, appFont(14), palette::mutedText, card_);
  body_->setObjectName(QStringLiteral("consent-body"));
  column->addWidget(body_);

  // The callbacks hold a guarded pointer, so a tick reported after the page has gone is dropped.
  const QPointer<TermsConsentScreen> self(this);
  checks_ = new ConsentChecks({.onTermsChanged =
                                   [self](bool value) {
                                     if (!self) return;
                                     // The ticks are recorded in the page's own fields; updateView
                                     // hands them back to the boxes through setValues.
                                     self->termsTicked_ = value;
                                     self->updateView();
                                   },
                               .onPrivacyChanged =
                                   [self](bool value) {
                                     if (!self) return;
                                     self->privacyTicked_ = value;
                                     self->updateView();
                                   },
                               .openLink = openLink_,
                               .termsKey = QStringLiteral("consent-terms"),
                               .privacyKey = QStringLiteral("consent-privacy"),
                               .readTermsKey = QStringLiteral("consent-read-terms"),
                               .readPrivacyKey = QStringLiteral("consent-read-privacy")},
                              card_);
  column->addWidget(checks_);
  tickBoth_ = new FormErrorBanner({}, card_);
  tickBoth_->setObjectName(QStringLiteral("consent-tick-both"));
  column->addWidget(tickBoth_);
  errorBanner_ = new FormErrorBanner({}, card_);
  errorBanner_->setObjectName(QStringLiteral("consent-error"));
  column->addWidget(errorBanner_);

  accept_ = new PrimaryButton({}, card_);
  accept_->setObjectName(QStringLiteral("consent-accept"));
  accept_->setFixedHeight(buttonHeight);
  accept_->setOnPressed([this] { platform::spawn(submitConsent(), consentTag); });
  column->addWidget(accept_);
  logout_ = new SecondaryButton({}, card_);
  logout_->setObjectName(QStringLiteral("consent-logout"));
  logout_->setFixedHeight(buttonHeight);
  logout_->setOnPressed([this] {
    // Without a provider container there is no session controller to ask, and the press does
    // nothing.
    if (platform::ProviderContainer* container = platform::providerContainerOf(this)) {
      platform::spawn(container->read(sessionControllerProvider)->logout(), consentTag);
    }
  });
  column->addWidget(logout_);

  column->addWidget(new ThinDivider(card_));
  // Needs no parent widget, as addLayout below places it in the column. Its spacing of 0 keeps the
  // link rows together, where the column itself puts 16 px between items.
  QVBoxLayout* links = makeColumn(nullptr, 0);
  support_ = new ConsentLinkRow(
      QStringLiteral("support_agent"), {}, [this] { goTo(QStringLiteral("/me/support")); }, false,
      QStringLiteral("consent-support"), card_);
  delete_ = new ConsentLinkRow(
      QStringLiteral("delete_forever"), {}, [this] { goTo(QStringLiteral("/me/account/identity-delete")); }, true,
      QStringLiteral("consent-delete"), card_);
  guide_ = new ConsentLinkRow(
      QStringLiteral("menu_book"), {}, [this] { platform::spawn(openDeletionGuide(this, openLink_), consentTag); },
      false, QStringLiteral("consent-delete-guide"), card_);
  links->addWidget(support_);
  links->addWidget(delete_);
  links->addWidget(guide_);
  column->addLayout(links);

  // These calls reach into the widgets made above, so they come last.
  retranslate();
  applyLayout();
  updateView();
}

QCoro::Task<> TermsConsentScreen::submitConsent() {
  // A second call while a request runs ends here, before it touches any state.
  if (busy_) co_return;
  if (!termsTicked_ || !privacyTicked_) {
    // Stays set from the first refused press on, so later changes of the boxes are reflected in
    // the errors at once.
    showErrors_ = true;
    // Clears the failure of an earlier request, so that only the message about the boxes shows.
    error_ = nullptr;
    updateView();
    co_return;
  }
  // Set before the await, so that a press during the request meets the guard at the top.
  busy_ = true;
  error_ = nullptr;
  updateView();
  // The page may be destroyed during the await; this pointer tells afterwards whether the members
  // may still be touched.
  const QPointer<TermsConsentScreen> self(this);
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  // The shared pointer lives in the coroutine's frame and keeps the controller alive for the whole
  // request, even if the container goes.
  const std::shared_ptr<SessionController> session =
      container ? container->read(sessionControllerProvider) : std::shared_ptr<SessionController>();
  const bool privacy = privacyTicked_;
  const bool terms = termsTicked_;
  std::exception_ptr failure;
  try {
    // Thrown inside the try, so a missing controller reaches the error banner by the same path as
    // a failed request.
    if (!session) throw std::logic_error("no session controller");
    // Both values are true here because of the check above. The order is privacy, then terms, the
    // reverse of setValues.
    co_await session->acceptTerms(privacy, terms);
  } catch (...) {
    // Only stores the exception, so that success and failure share the steps below.
    failure = std::current_exception();
  }
  if (!self) co_return;
  // After a success failure is null, which leaves the banner hidden.
  error_ = failure;
  busy_ = false;
  updateView();
}

void TermsConsentScreen::goTo(const QString& location) {
  if (platform::Router* router = platform::Router::of(this)) router->go(location);
}

// Applies the whole state on each call, so a caller sets its fields and need not know which
// widgets depend on them.
void TermsConsentScreen::updateView() {
  checks_->setValues(termsTicked_, privacyTicked_);
  checks_->setError(showErrors_);
  checks_->setBoxesEnabled(!busy_);
  // After a refused press with one box ticked the message shows; ticking the other hides it
  // although showErrors_ stays true, and unticking either brings it back.
  tickBoth_->setVisible(showErrors_ && (!termsTicked_ || !privacyTicked_));
  errorBanner_->setVisible(error_ != nullptr);
  // The text is made only for a real error; with a null error_ the hidden banner keeps its old
  // text.
  if (error_) errorBanner_->setText(errorMessage(error_, l10nOf(this)));
  accept_->setEnabled(!busy_);
  showSpinnerWhileBusy(accept_, busy_, consentSpinnerSize, QStringLiteral("consent-accept-spinner"));
  logout_->setEnabled(!busy_);
}

void TermsConsentScreen::retranslate() {
  const AppLocalizations& l10n = l10nOf(this);
  title_->setText(l10n.text(account_texts::consentTitle));
  body_->setText(l10n.text(account_texts::consentBody));
  tickBoth_->setText(l10n.text(account_texts::consentTickBoth));
  accept_->setText(l10n.text(account_texts::consentAccept));
  logout_->setText(l10n.text(account_texts::logout));
  support_->setLabel(l10n.text(account_texts::corvelSupport));
  delete_->setLabel(l10n.text(account_texts::deleteAccount));
  guide_->setLabel(l10n.text(account_texts::deletionGuide));
  // error_ holds the exception and not its text, so the message can be made again in the new
  // language.
  if (error_) errorBanner_->setText(errorMessage(error_, l10n));
}

void TermsConsentScreen::applyLayout() {
  const FormFactor formFactor = formFactorOf(this);
  const bool card = formFactor != FormFactor::mobile;
  // Used only in a card; the phone layout has its own margins below.
  const int padding = formFactor == FormFactor::desktop ? desktopPadding : tabletPadding;
  // The page's ground colour depends on inCard_, so a repaint is requested only when the mode
  // flips, not at each resize.
  if (card != inCard_) update();
  inCard_ = card;
  card_->setFramed(card);
  // On a phone the column stands at the top; in a card a little above the middle.
  outer_->setStretch(0, card ? 2 : 0);
  // With 100 px of spare height, a card gets 40 above and 60 below; on a phone all 100 go below.
  outer_->setStretch(2, card ? 3 : 1);
  // The layout is the column created in the constructor, so applyLayout must not run before that
  // exists.
  card_->layout()->setContentsMargins(card ? QMargins(padding, padding, padding, padding)
                                           : QMargins(consentPhonePadding, 24, consentPhonePadding, 24));
  outer_->setContentsMargins(card ? QMargins(24, 24, 24, 24) : QMargins());
}

void TermsConsentScreen::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgb(inCard_ ? palette::background : palette::surface));
}

void TermsConsentScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The form factor may change with the size, so the layout is worked out again on each resize.
  applyLayout();
}

void TermsConsentScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only the texts depend on the locale; the ticks, a running request and a shown error are kept.
  if (event->type() == QEvent::LocaleChange) retranslate();
}

}  // namespace corvel
