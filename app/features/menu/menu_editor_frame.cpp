/*
 * Puts Cancel and Save under an editor's content and runs its write so that only one is under way.
 * saving_ is the shared state: setSaving() changes it and refreshButtons() brings both buttons in
 * line with it. An editor's save action awaits runSave() and, when that gives true, calls
 * closeSaved().
 */
#include "app/features/menu/menu_editor_frame.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"

namespace corvel {

MenuEditorFrame::MenuEditorFrame(ModalRoute* route, Options options, QWidget* parent)
    : AppDialog(parent), route_(route), wide_(options.wide), saveAction_(std::move(options.save)) {
  setObjectName(QStringLiteral("menu-editor-frame"));
  // Narrow, the sheet gives the width and its own surface.
  setConstraints(wide_ ? options.maxWidth : QWIDGETSIZE_MAX);
  setTitle(options.title);
  if (options.content) setContent(options.content);

  // Cancel holds the route weakly, so a press after the route is gone does nothing.
  const QPointer<ModalRoute> closing(route);
  cancel_ = new SecondaryButton(options.cancelLabel);
  cancel_->setObjectName(QStringLiteral("menu-editor-cancel"));
  cancel_->setButtonHeight(buttonHeight);
  cancel_->setSemanticLabel(options.cancelLabel);
  cancel_->setOnPressed([this, closing] {
    if (!saving_ && closing) closing->dismiss();
  });
  save_ = new PrimaryButton(options.saveLabel);
  save_->setObjectName(QStringLiteral("menu-editor-save"));
  save_->setButtonHeight(buttonHeight);
  save_->setSemanticLabel(options.saveLabel);
  setActions({cancel_, save_});
  setPrimaryAction(save_);
  refreshButtons();
}

void MenuEditorFrame::setSaving(bool saving) {
  saving_ = saving;
  setBusy(saving);
  refreshButtons();
}

void MenuEditorFrame::refreshButtons() {
  cancel_->setEnabled(!saving_);
  save_->setEnabled(!saving_);
  // No action, or one running: the button has nothing to run.
  if (saveAction_ && !saving_) {
    save_->setOnPressed([this] {
      if (!saving_ && saveAction_) saveAction_();
    });
  } else {
    save_->setOnPressed({});
  }
}

void MenuEditorFrame::paintEvent(QPaintEvent* event) {
  // Narrow, nothing is painted here, so the sheet's surface shows through.
  if (wide_) AppDialog::paintEvent(event);
}

QCoro::Task<bool> MenuEditorFrame::runSave(QCoro::Task<> write) {
  const QPointer<MenuEditorFrame> self(this);
  setSaving(true);
  const auto attempted = co_await platform::attempt(std::move(write));
  const std::exception_ptr failure = attempted.failure();
  // self must be checked before any member is read, as the frame may be deleted during the await.
  if (!self) co_return false;
  if (route_ && route_->isClosing()) co_return false;
  // Success leaves saving_ set, so Save stays disabled until the caller closes the editor or calls
  // setSaving(false).
  if (!failure) co_return true;
  setSaving(false);
  showToast(this, errorMessage(failure, l10nOf(this)), false);
  co_return false;
}

void MenuEditorFrame::closeSaved() {
  // The check keeps a route that is already closing from being popped a second time.
  if (route_ && !route_->isClosing()) route_->pop(true);
}

}  // namespace corvel
