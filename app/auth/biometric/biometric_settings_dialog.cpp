/*
 * Shows a switch for biometric sign-in and carries out what the user chooses. load reads the
 * stored flag into value_; a toggle starts switchTo, which locks the switch, runs turnOn or
 * turnOff and unlocks it again. These methods change value_, busy_ and the two message texts, and
 * showState puts them on screen, so it must run after such a change. The coroutines may outlast
 * the dialog, so after an await they test a QPointer before they touch a member.
 */
#include "app/auth/biometric/biometric_settings_dialog.h"

#include "app/auth/auth_providers.h"
#include "app/auth/biometric/biometric_prompt_texts.h"
#include "app/auth/biometric/biometric_service.h"
#include "app/auth/biometric/biometric_texts.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/staff.h"
#include "app/auth/token_store.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/log/debug_log.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tiles/switch_tile.h"
#include "app/ui/toggle_switch.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"

#include <QHBoxLayout>
#include <QPointer>

namespace corvel {
namespace {

const QString biometricTag = QStringLiteral("[sinh-trac] ");

constexpr int closeHeight = 44;
constexpr int contentGap = 16;
constexpr int textGap = 8;

}  // namespace

// load compares the stored flag with this form and turnOn passes the same form on, so capitals or
// surrounding spaces do not make one account look like another.
QString normalizedEmail(const Staff& staff) { return staff.email.trimmed().toLower(); }

BiometricSettingsDialog::BiometricSettingsDialog(ModalRoute* route) {
  setObjectName(QStringLiteral("sinh-trac-dialog"));
  setParent(route);  // texts come from the window's language
  setConstraints(maxWidth);
  const AppLocalizations& l = l10nOf(route);
  setTitle(l.text(biometric_texts::settingsTitle));

  auto* content = new QWidget;
  auto* column = makeColumn(content, contentGap);
  auto* explanation = new PlainLabel(l.text(biometric_texts::settingsExplanation), appFont(14), palette::mutedText);
  column->addWidget(explanation);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  const QString switchText = l.text(biometric_texts::switchLabel);
  auto* switchLabel = new PlainLabel(switchText, appFont(14, 600), palette::text);
  row->addWidget(switchLabel, 1);
  // Starts off and without a handler; showState supplies the value and the handler.
  switch_ = new SwitchTile(false, {}, switchText);
  switch_->setObjectName(QStringLiteral("sinh-trac-cong-tac"));
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  column->addLayout(row);

  auto* texts = makeColumn(nullptr, textGap);
  error_ = new PlainLabel({}, appFont(13), palette::dangerText);
  error_->setObjectName(QStringLiteral("sinh-trac-loi"));
  texts->addWidget(error_);
  notice_ = new PlainLabel({}, appFont(13), palette::mutedText);
  notice_->setObjectName(QStringLiteral("sinh-trac-chua-cap-khoa"));
  texts->addWidget(notice_);
  column->addLayout(texts);
  setContent(content);

  auto* close = new SecondaryButton(l.text(biometric_texts::close));
  close->setObjectName(QStringLiteral("sinh-trac-dong"));
  close->setButtonHeight(closeHeight);
  close->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QPointer<ModalRoute> guard(route);
  close->setOnPressed([guard] {
    if (guard) guard->dismiss();
  });
  setActions({close});

  // Draws the dialog before the flag has been read; while value_ is empty, the switch shows off
  // and does not react.
  showState();
  platform::spawn(load(), biometricTag);
}

QString BiometricSettingsDialog::currentEmail() {
  const CurrentStaff current = consumer_.read(currentStaffProvider);
  // Empty when nobody is signed in, which keeps the switch locked in showState.
  return current.staff ? normalizedEmail(*current.staff) : QString();
}

QCoro::Task<> BiometricSettingsDialog::load() {
  QPointer<BiometricSettingsDialog> self(this);
  const QString email = currentEmail();
  const std::shared_ptr<TokenStore> tokens = consumer_.read(tokenStoreProvider);
  // Stays false when the read below throws, so a failed read shows the switch as off but still
  // usable for a signed-in user.
  bool on = false;
  try {
    QCoro::Task<std::optional<QString>> reading = tokens->readBiometricFlag();
    const std::optional<QString> flag = co_await std::move(reading);
    // A missing flag is unequal to the e-mail, and so is the flag of another account; both count
    // as off.
    on = flag == email;
  } catch (...) {
    debugLog("[sinh-trac] ", QStringLiteral("đọc cờ hỏng: ") + platform::describeError(std::current_exception()));
  }
  if (!self) co_return;
  value_ = on;
  showState();
}

QCoro::Task<> BiometricSettingsDialog::switchTo(bool on) {
  QPointer<BiometricSettingsDialog> self(this);
  busy_ = true;
  errorText_.clear();
  noticeText_.clear();
  // Takes the toggle handler away before the first wait, so that a second toggle cannot start
  // while this one runs. Until the work ends the switch shows the old value_.
  showState();
  std::exception_ptr failure;
  try {
    QCoro::Task<> switching = on ? turnOn(currentEmail()) : turnOff();
    co_await std::move(switching);
  } catch (...) {
    // Kept until busy_ is cleared and the state is drawn; rethrowing at once would leave the
    // switch locked.
    failure = std::current_exception();
  }
  if (!self) co_return;
  busy_ = false;
  showState();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> BiometricSettingsDialog::turnOn(QString email) {
  QPointer<BiometricSettingsDialog> self(this);
  // Read before the first await because consumer_ belongs to the dialog; the shared pointers keep
  // their objects alive if it closes meanwhile.
  const std::shared_ptr<TokenStore> tokens = consumer_.read(tokenStoreProvider);
  const std::shared_ptr<BiometricService> service = consumer_.read(biometricServiceProvider);
  const std::shared_ptr<SessionController> controller = consumer_.read(sessionControllerProvider);
  const AppLocalizations& l = l10nOf(this);
  const BiometricPromptTexts prompt = biometricPromptTexts(true, consumer_.read(localeProvider));
  QCoro::Task<KetQuaBatSinhTrac> enabling = tokens->enableBiometricSignIn(email, prompt, service);
  const KetQuaBatSinhTrac result = co_await std::move(enabling);
  if (!self) co_return;
  // An outcome other than daBat shows the switch off, even if it was on before.
  value_ = result == KetQuaBatSinhTrac::daBat;
  switch (result) {
    case KetQuaBatSinhTrac::chuaXacMinh: errorText_ = l.text(biometric_texts::notVerified); break;
    case KetQuaBatSinhTrac::khongKhaDung: errorText_ = l.text(biometric_texts::notAvailable); break;
    case KetQuaBatSinhTrac::loiGhi: errorText_ = l.text(biometric_texts::saveFailed); break;
    case KetQuaBatSinhTrac::daBat: break;
  }
  if (result != KetQuaBatSinhTrac::daBat) co_return;
  // Asked for only once sign-in has been enabled locally. An answer other than daCap gives a
  // notice, not an error: value_ stays true and the switch stays on.
  QCoro::Task<KetQuaCapKhoaSinhTrac> provisioning = controller->provisionBiometricKey();
  const KetQuaCapKhoaSinhTrac granted = co_await std::move(provisioning);
  if (!self) co_return;
  switch (granted) {
    case KetQuaCapKhoaSinhTrac::chuaCap: noticeText_ = l.text(biometric_texts::keyNotGranted); break;
    case KetQuaCapKhoaSinhTrac::vaiTroKhongDuoc: noticeText_ = l.text(biometric_texts::roleNotAllowed); break;
    case KetQuaCapKhoaSinhTrac::daCap: break;
  }
}

QCoro::Task<> BiometricSettingsDialog::turnOff() {
  QPointer<BiometricSettingsDialog> self(this);
  const std::shared_ptr<TokenStore> tokens = consumer_.read(tokenStoreProvider);
  const std::shared_ptr<SessionController> controller = consumer_.read(sessionControllerProvider);
  try {
    QCoro::Task<> clearing = tokens->clearBiometricFlag();
    // The flag goes first, so it is already cleared if the revocation then fails. Nothing between
    // the two awaits touches the dialog, so closing it does not stop the revocation.
    co_await std::move(clearing);
    QCoro::Task<> revoking = controller->revokeBiometricKey();
    co_await std::move(revoking);
  } catch (...) {
    debugLog("[sinh-trac] ", QStringLiteral("tắt hỏng: ") + platform::describeError(std::current_exception()));
  }
  if (self) value_ = false;
}

void BiometricSettingsDialog::showState() {
  switch_->setValue(value_.value_or(false));
  // For example, value_ true together with busy_ true shows the switch on but locked: the empty
  // function set below takes the handler away.
  const bool usable = value_.has_value() && !busy_ && !currentEmail().isEmpty();
  QPointer<BiometricSettingsDialog> self(this);
  switch_->toggle()->setOnChanged(usable ? std::function<void(bool)>([self](bool on) {
    if (self) platform::spawn(self->switchTo(on), biometricTag);
  })
                                         : std::function<void(bool)>());
  error_->setText(errorText_);
  // A hidden widget takes no room in a Qt layout, so an empty message leaves no blank line.
  error_->setVisible(!errorText_.isEmpty());
  notice_->setText(noticeText_);
  notice_->setVisible(!noticeText_.isEmpty());
}

QCoro::Task<> showBiometricSettingsDialog(QWidget* context) {
  // The dialog's bool result is not used: a choice takes effect at the switch, not on closing.
  QCoro::Task<std::optional<bool>> showing = showAppDialog<bool>(
      context, [](ModalRoute* route) -> QWidget* { return new BiometricSettingsDialog(route); }, true);
  co_await std::move(showing);
}

}  // namespace corvel
