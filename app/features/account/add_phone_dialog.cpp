/*
 * Asks for a phone number and saves it through an operation passed in by the caller. Typing
 * re-evaluates the buttons; Enter and the Save button both start savePhone, which checks the
 * number, locks the dialog, awaits the save and then either closes with true or unlocks and shows
 * the reason. The saving flag is the shared state that keeps out a second save and a cancel in
 * between. showAddPhoneDialog supplies the real operation and turns the dialog's result into a
 * plain bool.
 */
#include "app/features/account/add_phone_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/features/account/join_store_texts.h"
#include "app/features/account/no_identity_exception.h"
#include "app/features/account/save_contact_phone.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <exception>

namespace corvel {
namespace {

constexpr int addPhoneGap = 14;

}  // namespace

AddPhoneDialog::AddPhoneDialog(ModalRoute* route, PhoneSave save, QWidget* parent)
    : AppDialog(parent), route_(route), save_(std::move(save)) {
  // The texts are looked up from the parent, or from the route when no parent was given.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("add-phone-dialog"));
  setConstraints(maxWidth);
  setTitle(l10n.text(join_texts::addPhoneTitle));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, addPhoneGap);
  auto* body = new PlainLabel(l10n.text(join_texts::addPhoneBody), appFont(14), palette::mutedText, content);
  body->setWordWrap(true);
  column->addWidget(body);
  phone_ = new AppTextField(content);
  phone_->setObjectName(QStringLiteral("add-phone-field"));
  phone_->setLabel(l10n.text(join_texts::phone));
  phone_->setKeyboardType(KeyboardType::phone);
  phone_->setLiveCharLimit(phoneLimit);
  phone_->setAutofocus(true);
  column->addWidget(phone_);
  setContent(content);
  connect(phone_, &AppTextField::changed, this, [this] { refresh(); });
  // Enter does not pass through the Save button, so its disabled state does not stop this path;
  // savePhone has to repeat the checks itself.
  connect(phone_, &AppTextField::submitted, this, [this] { platform::spawn(savePhone(), QStringLiteral("[ho-so] ")); });

  cancel_ = new SecondaryButton(l10n.text(join_texts::cancel));
  cancel_->setObjectName(QStringLiteral("add-phone-cancel"));
  // Cancelling is ignored during a save, since the number may already be on its way; otherwise the
  // dialog closes with false.
  cancel_->setOnPressed([this] {
    if (!saving_ && route_) route_->pop(false);
  });
  saveButton_ = new PrimaryButton(l10n.text(join_texts::save));
  saveButton_->setObjectName(QStringLiteral("add-phone-save"));
  saveButton_->setOnPressed([this] { platform::spawn(savePhone(), QStringLiteral("[ho-so] ")); });
  setActions({cancel_, saveButton_});
  setPrimaryAction(saveButton_);
  // Must come after both buttons are created, because refresh uses them. With the field still
  // empty, Save starts out disabled.
  refresh();
}

QCoro::Task<> AddPhoneDialog::savePhone() {
  if (saving_) co_return;
  // The dialog can be destroyed while the save is awaited; this guarded pointer then becomes null,
  // which the check after the await relies on.
  const QPointer<AddPhoneDialog> self(this);
  const QString phone = phone_->text().trimmed();
  if (phone.isEmpty()) co_return;
  // The length is measured after trimming, so 32 characters with spaces around them still pass,
  // while 33 are refused before anything is sent.
  if (const std::optional<QString> tooLong = tooLongError(l10nOf(this), phone, phoneLimit)) {
    setErrorText(*tooLong);
    co_return;
  }
  // Set before the await, so a second Enter or click returns at the top of the function.
  saving_ = true;
  setErrorText({});
  refresh();
  // The copy lives in the coroutine's frame, so the operation and what it captured survive even if
  // the dialog and its save_ member are destroyed during the await.
  const PhoneSave send = save_;
  std::exception_ptr failure;
  bool noIdentity = false;
  try {
    QCoro::Task<void> pending = send(phone);
    co_await std::move(pending);
  } catch (const NoIdentityException&) {
    noIdentity = true;
  } catch (...) {
    failure = std::current_exception();
  }
  // The order matters: self is tested first because reading route_ needs a living dialog. If the
  // dialog is gone or already closing, the outcome is dropped silently.
  if (!self || !route_ || route_->isClosing()) co_return;
  if (!noIdentity && !failure) {
    // The saving flag stays set while the dialog closes.
    route_->pop(true);
    co_return;
  }
  // After a failure the dialog is unlocked and the typed number stays, so the user can correct it
  // or try again.
  saving_ = false;
  const AppLocalizations& l10n = l10nOf(this);
  setErrorText(noIdentity ? l10n.text(join_texts::noIdentity) : errorMessage(failure, l10n));
  refresh();
}

void AddPhoneDialog::refresh() {
  setBusy(saving_);
  cancel_->setEnabled(!saving_);
  // Uses the same trimming as savePhone, so a field holding only spaces keeps Save disabled.
  saveButton_->setEnabled(!saving_ && !phone_->text().trimmed().isEmpty());
}

QCoro::Task<bool> showAddPhoneDialog(QWidget* context) {
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(context);
  // The lambda holds a guarded pointer, so a container destroyed while the dialog is open is seen
  // as null instead of left dangling.
  const PhoneSave save = [container](QString phone) { return saveContactPhone(container, std::move(phone)); };
  ModalBuilder builder = [save](ModalRoute* route) -> QWidget* { return new AddPhoneDialog(route, save, route); };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  const std::optional<bool> saved = co_await std::move(pending);
  // A dialog that closes without a result counts as nothing saved.
  co_return saved.value_or(false);
}

}  // namespace corvel
