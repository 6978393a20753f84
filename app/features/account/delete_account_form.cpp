/*
 * Builds the deletion form once, as one part for accounts with a platform identity and one for
 * those without, then shows, hides and refills the same widgets on each setState call. The form
 * sends nothing itself: a password or a Google ID token goes out through the reauth action, and
 * the owner answers with a new State. Whether the controls accept input follows from the busy and
 * stale flags of that state together with the text in the password field. Both parts must exist
 * before setState is called, which the constructor ensures.
 */
#include "app/features/account/delete_account_form.h"

#include "app/auth/login/oauth_buttons.h"
#include "app/core/config/app_settings.h"
#include "app/features/account/delete_account_notice.h"
#include "app/features/account/deletion_texts.h"
#include "app/features/account/google_reauth.h"
#include "app/features/account/reauth_methods.h"
#include "app/features/account/workplace_count_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_password_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/stale_data_banner.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QPointer>

namespace corvel {
namespace {

constexpr int accountFormGap = 12;
constexpr int accountSectionGap = 8;

// Takes the form as a QPointer and the token by value, because the Google sign-in may finish after
// the form has been destroyed; the token is then dropped.
QCoro::Task<> handleGoogleIdToken(QPointer<DeleteAccountForm> form, QString idToken) {
  if (form) form->acceptGoogleIdToken(idToken);
  co_return;
}

InfoBar* makeBar(InfoBarSeverity severity, const QString& key, QWidget* parent) {
  auto* bar = new InfoBar(severity, parent);
  bar->setObjectName(key);
  return bar;
}

}  // namespace

// Both containers are created before the build functions run, since each of those fills its own
// container with a layout and children. Until the first setState the identity part is the one left
// visible.
DeleteAccountForm::DeleteAccountForm(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("identity-delete-form"));
  QVBoxLayout* column = makeColumn(this, 0);
  identityPart_ = new QWidget(this);
  noIdentityPart_ = new QWidget(this);
  column->addWidget(identityPart_);
  column->addWidget(noIdentityPart_);
  buildIdentityPart();
  buildNoIdentityPart();
  noIdentityPart_->hide();
}

// The password field is still alive here: child widgets are deleted by the QWidget base
// destructor, which runs after this body.
DeleteAccountForm::~DeleteAccountForm() { clearPassword(); }

void DeleteAccountForm::buildIdentityPart() {
  const AppLocalizations& l10n = l10nOf(parentWidget());
  QVBoxLayout* column = makeColumn(identityPart_, accountFormGap);
  stale_ = new StaleDataBanner(
      l10n.text(deletion_texts::staleCount),
      [this] {
        // The actions are optional, and calling an empty std::function would throw, so each one is
        // tested before use.
        if (actions_.reload) actions_.reload();
      },
      l10n.text(deletion_texts::retry), identityPart_);
  stale_->setObjectName(QStringLiteral("identity-delete-stale"));
  stale_->hide();
  column->addWidget(stale_);
  auto* intro = new PlainLabel(l10n.text(deletion_texts::accountIntro), appFont(14), palette::text, identityPart_);
  intro->setObjectName(QStringLiteral("identity-delete-intro"));
  column->addWidget(intro);
  accountBar_ = makeBar(InfoBarSeverity::info, QStringLiteral("identity-delete-account"), identityPart_);
  unknownAccountBar_ = makeBar(InfoBarSeverity::error, QStringLiteral("identity-delete-account-unknown"), identityPart_);
  unknownAccountBar_->setMessage(l10n.text(deletion_texts::accountUnknown));
  workplaceBar_ = makeBar(InfoBarSeverity::warning, QStringLiteral("identity-delete-workplace-count"), identityPart_);
  column->addWidget(accountBar_);
  column->addWidget(unknownAccountBar_);
  column->addWidget(workplaceBar_);

  // The icon name also picks the colour: DeleteAccountNotice paints "warning" in the warning tone,
  // while "lock" and "receipt" get the accent.
  const struct {
    const char* icon;
    TextPair title;
    TextPair body;
  } notices[] = {
      {"lock", deletion_texts::goesTitle, deletion_texts::goesBody},
      {"receipt", deletion_texts::staysTitle, deletion_texts::staysBody},
      {"warning", deletion_texts::savePayslipsTitle, deletion_texts::savePayslipsBody},
      {"warning", deletion_texts::undoTitle, deletion_texts::undoBody},
  };
  for (const auto& notice : notices) {
    column->addWidget(new DeleteAccountNotice(QString::fromLatin1(notice.icon), l10n.text(notice.title),
                                              l10n.text(notice.body), identityPart_));
  }

  column->addSpacing(accountSectionGap);
  auto* confirmTitle =
      new PlainLabel(l10n.text(deletion_texts::confirmItsYou), appFont(17, 700), palette::text, identityPart_);
  confirmTitle->setObjectName(QStringLiteral("identity-delete-confirm-title"));
  column->addWidget(confirmTitle);
  column->addWidget(new PlainLabel(l10n.text(deletion_texts::confirmWhy), appFont(14), palette::mutedText, identityPart_));
  errorBar_ = makeBar(InfoBarSeverity::error, QStringLiteral("identity-delete-error"), identityPart_);
  // Hidden until setState brings a non-empty error text; the notice, the password part and the
  // Google part below likewise wait for setState to decide.
  errorBar_->hide();
  column->addWidget(errorBar_);
  noMethod_ = new DeleteAccountNotice(QStringLiteral("info"), l10n.text(deletion_texts::noMethodTitle),
                                      l10n.text(deletion_texts::noMethodBody), identityPart_);
  noMethod_->setObjectName(QStringLiteral("identity-delete-no-method"));
  noMethod_->hide();
  column->addWidget(noMethod_);

  passwordPart_ = new QWidget(identityPart_);
  QVBoxLayout* passwordColumn = makeColumn(passwordPart_, accountFormGap);
  password_ = new AppPasswordField(passwordPart_);
  password_->setObjectName(QStringLiteral("identity-delete-password"));
  password_->setLabel(l10n.text(deletion_texts::password));
  password_->setHint(l10n.text(deletion_texts::passwordHint));
  // The submit button depends on whether the field is empty, so each edit has to re-evaluate the
  // controls.
  connect(password_, &AppPasswordField::changed, this, [this] { updateControls(); });
  connect(password_, &AppPasswordField::submitted, this, [this] {
    if (!reauthLocked() && actions_.reauth) actions_.reauth(QStringLiteral("password"), password_->text());
  });
  submit_ = new PrimaryButton(l10n.text(deletion_texts::accountTitle), passwordPart_);
  submit_->setObjectName(QStringLiteral("identity-delete-submit"));
  submit_->setButtonHeight(buttonHeight);
  submit_->setOnPressed([this] { submitPassword(); });
  passwordColumn->addWidget(password_);
  passwordColumn->addWidget(submit_);
  passwordPart_->hide();
  column->addWidget(passwordPart_);

  googlePart_ = new QWidget(identityPart_);
  // The layout is installed while the part is still empty, because setState later adds the Google
  // buttons through googlePart_->layout().
  makeColumn(googlePart_, 0);
  googlePart_->hide();
  column->addWidget(googlePart_);
}

void DeleteAccountForm::buildNoIdentityPart() {
  const AppLocalizations& l10n = l10nOf(parentWidget());
  QVBoxLayout* column = makeColumn(noIdentityPart_, accountFormGap);
  // The body is one sentence joined around the support address, which is read from the settings
  // once, when the form is built.
  noIdentity_ = new DeleteAccountNotice(QStringLiteral("person"), l10n.text(deletion_texts::noIdentityTitle),
                                        l10n.text(deletion_texts::noIdentityBefore) + readAppSettings().supportEmail +
                                            l10n.text(deletion_texts::noIdentityAfter),
                                        noIdentityPart_);
  noIdentity_->setObjectName(QStringLiteral("identity-delete-no-identity"));
  column->addWidget(noIdentity_);
  goToRequest_ = new SecondaryButton(l10n.text(deletion_texts::goToRequest), noIdentityPart_);
  goToRequest_->setObjectName(QStringLiteral("identity-delete-go-request"));
  goToRequest_->setButtonHeight(buttonHeight);
  goToRequest_->setOnPressed([this] {
    if (actions_.openDeletionRequest) actions_.openDeletionRequest();
  });
  goToRequest_->hide();
  column->addWidget(goToRequest_);
}

// Stores the state first, because reauthLocked() and acceptGoogleIdToken() read state_ later, then
// brings the widgets in line with it. The password text is never touched here, so a reload or a
// failed attempt keeps what was typed.
void DeleteAccountForm::setState(const State& state) {
  state_ = state;
  const AppLocalizations& l10n = l10nOf(this);
  const bool identity = state.account.hasIdentity;
  identityPart_->setVisible(identity);
  noIdentityPart_->setVisible(!identity);
  goToRequest_->setVisible(!identity && state.hasStore);
  // Without an identity the remaining widgets are inside the hidden part, so they and methods_
  // keep their last values until an account with an identity arrives.
  if (!identity) return;

  stale_->setVisible(state.stale);
  // Exactly one of the two account bars is visible: the one naming the sign-in e-mail, or the
  // error bar when that e-mail is empty.
  const bool knownAccount = !state.signInEmail.isEmpty();
  accountBar_->setMessage(l10n.text(deletion_texts::accountBeingDeleted) + state.signInEmail);
  accountBar_->setVisible(knownAccount);
  unknownAccountBar_->setVisible(!knownAccount);
  workplaceBar_->setMessage(workplaceCountBarText(state.account.workplaceCount, l10n));
  errorBar_->setMessage(state.errorText);
  errorBar_->setVisible(!state.errorText.isEmpty());

  // The offered methods decide what is shown. With both "password" and "google", both parts appear
  // and the Google buttons have a divider; with "google" alone, the password part is hidden and
  // the divider is dropped; with an empty list only the no-method notice remains.
  methods_ = offeredReauthMethods(state.account);
  const bool withPassword = methods_.contains(QStringLiteral("password"));
  const bool withGoogle = methods_.contains(QStringLiteral("google"));
  noMethod_->setVisible(methods_.isEmpty());
  passwordPart_->setVisible(withPassword);
  // The Google buttons are created the first time the method is offered and kept from then on;
  // testing google_ prevents a second set on later updates. Their callbacks hold a QPointer rather
  // than this, since a sign-in under way can report back after the form is gone.
  if (withGoogle && !google_) {
    const QPointer<DeleteAccountForm> self(this);
    google_ = new OAuthButtons(
        OAuthButtonsOptions{.showDivider = withPassword,
                            .onIdToken = [self](QString idToken) { return handleGoogleIdToken(self, idToken); },
                            .onError =
                                [self](std::exception_ptr failure) {
                                  if (self && self->actions_.googleError) self->actions_.googleError(failure);
                                },
                            .extraRoundButton = {},
                            .key = QStringLiteral("identity-delete-google")},
        googlePart_);
    googlePart_->layout()->addWidget(google_);
  }
  // The divider option above counts only at creation, so existing buttons need the current value
  // whenever the password method comes or goes.
  if (google_) google_->setShowDivider(withPassword);
  googlePart_->setVisible(withGoogle);
  // Runs last so that it sees the new state_ and also reaches Google buttons created just above.
  updateControls();
}

// Derives the enabled flags from the lock and the typed text. Unlocked with an empty field, the
// field and the Google buttons are enabled but submit is not; one typed character enables submit;
// busy or stale disables all three. Call it after any change to state_ or to the password.
void DeleteAccountForm::updateControls() {
  const bool locked = reauthLocked();
  password_->setEnabled(!locked);
  submit_->setEnabled(!locked && !password_->text().isEmpty());
  if (google_) google_->setButtonsEnabled(!locked);
}

// Does nothing while locked, with an empty field or without a reauth action. The text stays in the
// field after it is handed over, so a refused attempt can be corrected without starting again.
void DeleteAccountForm::submitPassword() {
  if (reauthLocked() || password_->text().isEmpty() || !actions_.reauth) return;
  actions_.reauth(QStringLiteral("password"), password_->text());
}

// Compares the token's account with the sign-in e-mail of the latest state. A mismatch is wrapped
// in an exception_ptr so that it takes the same route as errors raised by the Google buttons, and
// the token is not passed on to reauth.
void DeleteAccountForm::acceptGoogleIdToken(const QString& idToken) {
  if (std::optional<GoogleAccountMismatch> mismatch = checkGoogleAccount(idToken, state_.signInEmail)) {
    if (actions_.googleError) actions_.googleError(std::make_exception_ptr(*mismatch));
    return;
  }
  if (actions_.reauth) actions_.reauth(QStringLiteral("google"), idToken);
}

QString DeleteAccountForm::password() const { return password_->text(); }

void DeleteAccountForm::clearPassword() {
  // The pointer is null until buildIdentityPart() has created the field, hence the test.
  if (password_) password_->setText(QString());
}

}  // namespace corvel
