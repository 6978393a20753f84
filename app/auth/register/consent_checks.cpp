/*
 * Puts two consent rows under one set of setters and ties their Read links to the page addresses
 * from the app's settings. Ticks go straight from a row to the form's callbacks; the form answers
 * through setValues(), which calls no callback and can therefore be used while one is running.
 * Texts are filled in by retranslate(), at construction and again on a change of language.
 */
#include "app/auth/register/consent_checks.h"

#include "app/auth/register/consent_row.h"
#include "app/auth/register/open_legal_link.h"
#include "app/auth/register/register_texts.h"
#include "app/core/config/app_settings.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/column.h"
#include "platform/async/spawn.h"

#include <QEvent>

namespace corvel {

ConsentChecks::ConsentChecks(ConsentChecksOptions options, QWidget* parent)
    : QWidget(parent), openLink_(std::move(options.openLink)) {
  // The addresses are read once, here; the links use these copies for the life of the widget.
  const AppSettings settings = readAppSettings();
  termsUrl_ = settings.termsUrl;
  privacyUrl_ = settings.privacyUrl;

  auto* column = makeColumn(this, rowGap);
  terms_ = new ConsentRow({.boxKey = options.termsKey,
                           .readKey = options.readTermsKey,
                           .ticked = options.termsAccepted,
                           .onChanged = std::move(options.onTermsChanged),
                           .onRead = [this] { open(termsUrl_); }},
                          this);
  column->addWidget(terms_);
  privacy_ = new ConsentRow({.boxKey = options.privacyKey,
                             .readKey = options.readPrivacyKey,
                             .ticked = options.privacyAccepted,
                             .onChanged = std::move(options.onPrivacyChanged),
                             .onRead = [this] { open(privacyUrl_); }},
                            this);
  column->addWidget(privacy_);
  setError(options.error);
  setBoxesEnabled(options.enabled);
  // The rows are created without texts, so this has to follow the creation of both.
  retranslate();
}

ConsentCheckbox* ConsentChecks::termsBox() const { return terms_->box(); }

ConsentCheckbox* ConsentChecks::privacyBox() const { return privacy_->box(); }

void ConsentChecks::setValues(bool termsAccepted, bool privacyAccepted) {
  terms_->setTicked(termsAccepted);
  privacy_->setTicked(privacyAccepted);
}

void ConsentChecks::setError(bool error) {
  // Both rows get the same flag, but a box draws it only while unticked: with the terms ticked and
  // the privacy policy not, only the second turns red.
  terms_->setError(error);
  privacy_->setError(error);
}

void ConsentChecks::setBoxesEnabled(bool enabled) {
  terms_->setBoxEnabled(enabled);
  privacy_->setBoxEnabled(enabled);
}

void ConsentChecks::open(const QString& url) {
  // The press handler cannot wait for the page to open, so the task is started on its own.
  platform::spawn(openLegalLink(this, url, openLink_), QStringLiteral("[legal] "));
}

void ConsentChecks::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void ConsentChecks::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  const QString read = texts.text(register_texts::read);
  // Both links show the same word, so the accessible name adds the page to tell them apart.
  const QString prefix = read + QStringLiteral(": ");
  terms_->setTexts(texts.text(register_texts::agreeTerms), read, prefix + texts.text(register_texts::termsPage));
  privacy_->setTexts(texts.text(register_texts::agreePrivacy), read, prefix + texts.text(register_texts::privacyPage));
}

}  // namespace corvel
