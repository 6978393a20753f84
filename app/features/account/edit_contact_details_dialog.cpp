/*
 * Shows a modal form for the contact details and sends the changes through a ContactSave, so the
 * dialog itself needs no provider container. openEditContactDetails binds that operation to the
 * container, shows the dialog and waits for it to close. The saving_ flag is set before the send,
 * turns away a second save and blocks Cancel; refresh() carries it over to the widgets, so a
 * change of the flag has to be followed by that call.
 */
#include "app/features/account/edit_contact_details_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/save_employee_contact.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/too_long_error.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <exception>

namespace corvel {
namespace {

constexpr int contactFieldGap = 12;

AppTextField* contactField(QWidget* parent, const QString& key, const QString& label, const QString& text, int limit,
                           AppTextFieldOptions options = {}) {
  auto* field = new AppTextField(parent, options);
  field->setObjectName(key);
  field->setLabel(label);
  field->setText(text);
  field->setLiveCharLimit(limit);
  return field;
}

}  // namespace

EditContactDetailsDialog::EditContactDetailsDialog(ModalRoute* route, EmployeeRecord record, ContactSave save,
                                                   QWidget* parent)
    : AppDialog(parent), route_(route), record_(std::move(record)), save_(std::move(save)) {
  // Without a parent, the route supplies the localizations.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("edit-contact-dialog"));
  setConstraints(maxWidth);
  setTitle(l10n.text(account_texts::editContact));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, contactFieldGap);
  phone_ = contactField(content, QStringLiteral("contact-phone"), l10n.text(account_texts::phone), record_.phone,
                        phoneLimit);
  phone_->setKeyboardType(KeyboardType::phone);
  nationalId_ = contactField(content, QStringLiteral("contact-national-id"), l10n.text(account_texts::nationalId),
                             record_.nationalId, textLimit);
  address_ = contactField(content, QStringLiteral("contact-address"), l10n.text(account_texts::address),
                          record_.address, textLimit, AppTextFieldOptions{.maxLines = 2, .minLines = std::nullopt, .inlineLabel = false});
  column->addWidget(phone_);
  column->addWidget(nationalId_);
  column->addWidget(address_);
  setContent(content);
  // Only the phone is watched, because it is the one field whose text refresh() reads; the other
  // two may be empty.
  connect(phone_, &AppTextField::changed, this, [this] { refresh(); });

  cancel_ = new SecondaryButton(l10n.text(account_texts::cancel));
  cancel_->setObjectName(QStringLiteral("contact-cancel"));
  cancel_->setOnPressed([this] {
    if (!saving_ && route_) route_->dismiss();
  });
  saveButton_ = new PrimaryButton(l10n.text(account_texts::save));
  saveButton_->setObjectName(QStringLiteral("contact-save"));
  saveButton_->setOnPressed([this] { platform::spawn(saveContactDetails(), QStringLiteral("[ho-so] ")); });
  setActions({cancel_, saveButton_});
  setPrimaryAction(saveButton_);
  refresh();
}

// Works on trimmed texts and compares them with the record. With "12 A" stored, typing " 12 A "
// counts as unchanged and sends nullopt, while clearing the field sends an empty text.
QCoro::Task<> EditContactDetailsDialog::saveContactDetails() {
  if (saving_) co_return;
  const QPointer<EditContactDetailsDialog> self(this);
  const AppLocalizations& l10n = l10nOf(this);
  const QString phone = phone_->text().trimmed();
  const QString nationalId = nationalId_->text().trimmed();
  const QString address = address_->text().trimmed();
  if (phone.isEmpty()) co_return;
  if (const std::optional<QString> tooLong = tooLongError(l10n, phone, phoneLimit)) {
    showToast(this, *tooLong, false);
    co_return;
  }
  const bool nationalIdChanged = nationalId != record_.nationalId;
  const bool addressChanged = address != record_.address;
  // Only changed texts are measured, so a stored address over 255 characters that is left as it is
  // does not block a new phone number.
  QList<QPair<QString, int>> checked;
  if (nationalIdChanged) checked.append({nationalId, textLimit});
  if (addressChanged) checked.append({address, textLimit});
  if (const std::optional<QString> tooLong = firstTooLongError(l10n, checked)) {
    showToast(this, *tooLong, false);
    co_return;
  }
  saving_ = true;
  refresh();
  // The copy lives in the coroutine frame, so the operation stays valid if the dialog and its
  // save_ are destroyed during the wait.
  const ContactSave send = save_;
  QCoro::Task<void> pending = send(phone, nationalIdChanged ? std::optional<QString>(nationalId) : std::nullopt,
                                   addressChanged ? std::optional<QString>(address) : std::nullopt);
  // Catches the exception as a value, so that the checks below run before success or failure is
  // handled.
  const auto attempted = co_await platform::attempt(std::move(pending));
  const std::exception_ptr failure = attempted.failure();
  // The order matters: route_ is a member and may be read only once self shows that the dialog
  // still exists.
  if (!self || (route_ && route_->isClosing())) co_return;
  if (!failure) {
    // The saving flag stays set while the dialog closes.
    if (route_) route_->dismiss();
    co_return;
  }
  // Only a failure gets here. The buttons come back and the fields keep their text for another
  // attempt.
  saving_ = false;
  refresh();
  showToast(this, errorMessage(failure, l10nOf(this)), false);
}

// A phone of spaces alone trims to empty and keeps Save disabled, matching the early return in
// saveContactDetails().
void EditContactDetailsDialog::refresh() {
  setBusy(saving_);
  cancel_->setEnabled(!saving_);
  saveButton_->setEnabled(!saving_ && !phone_->text().trimmed().isEmpty());
}

namespace {

QWidget* buildEditContactDetailsDialog(ModalRoute* route, const EmployeeRecord& record, const ContactSave& save) {
  // The route is passed twice: as what the dialog dismisses and as its parent widget.
  return new EditContactDetailsDialog(route, record, save, route);
}

}  // namespace

QCoro::Task<> openEditContactDetails(QWidget* context, EmployeeRecord record) {
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(context);
  // The QPointer does not keep the container alive; once that has gone, saveEmployeeContact
  // receives null.
  const ContactSave save = [container](QString phone, std::optional<QString> nationalId,
                                       std::optional<QString> address) {
    return saveEmployeeContact(container, std::move(phone), std::move(nationalId), std::move(address));
  };
  ModalBuilder builder = [record, save](ModalRoute* route) {
    return buildEditContactDetailsDialog(route, record, save);
  };
  // The dialog dismisses without a value and the result is dropped, so the caller cannot tell
  // Cancel from Save.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  (void)co_await std::move(pending);
}

}  // namespace corvel
