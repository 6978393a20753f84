/*
 * Builds the dialog's widgets once, then shows each later state through updateView alone. The
 * constructor reads the registration into enabled_; a flip of the switch goes to onSwitchChanged,
 * which writes the registration and records the outcome. updateView draws from enabled_, busy_,
 * saveFailed_ and the presence of a shell, so a change to these fields must be followed by a call
 * to it.
 */
#include "app/desktop/desktop_app_dialog.h"

#include "app/core/log/debug_log.h"
#include "app/desktop/desktop_shell.h"
#include "app/desktop/desktop_texts.h"
#include "app/desktop/start_with_windows.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/toggle_switch.h"
#include "platform/async/uncaught_error.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>

namespace corvel {
namespace {

constexpr int textSize = 14;
constexpr int hintSize = 13;
constexpr int rowGap = 16;
constexpr int hintGap = 2;
constexpr int switchGap = 12;
constexpr int errorGap = 12;
constexpr int closeHeight = 44;

}  // namespace

DesktopAppDialog::DesktopAppDialog(ModalRoute* route) : switch_(new ToggleSwitch), error_(new QWidget) {
  setObjectName(QStringLiteral("desktop-app-dialog"));
  setParent(route);  // texts come from the window's language
  setConstraints(maxWidth);
  const AppLocalizations& l = l10nOf(route);
  setTitle(l.text(desktop_texts::dialogTitle));

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new PlainLabel(l.text(desktop_texts::closeHidesText), appFont(textSize), palette::mutedText));
  column->addSpacing(rowGap);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(switchGap);
  auto* labels = new QVBoxLayout;
  labels->setContentsMargins(0, 0, 0, 0);
  labels->setSpacing(hintGap);
  labels->addWidget(new PlainLabel(l.text(desktop_texts::startWithWindows), appFont(textSize, 600), palette::text));
  labels->addWidget(new PlainLabel(l.text(desktop_texts::startWithWindowsHint), appFont(hintSize), palette::mutedText));
  // The labels take all the spare width, which keeps the switch at the far edge of the row.
  row->addLayout(labels, 1);
  switch_->setObjectName(QStringLiteral("desktop-khoi-dong"));
  // The visible label is a separate widget, so the switch carries the same text for screen
  // readers.
  switch_->setAccessibleName(l.text(desktop_texts::startWithWindows));
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  column->addLayout(row);

  auto* errorColumn = new QVBoxLayout(error_);
  // The gap above the message is a margin inside error_, so it disappears together with the hidden
  // message instead of leaving 12 empty pixels under the row.
  errorColumn->setContentsMargins(0, errorGap, 0, 0);
  errorColumn->setSpacing(0);
  auto* errorText = new PlainLabel(l.text(desktop_texts::saveFailed), appFont(hintSize), palette::dangerText);
  errorText->setObjectName(QStringLiteral("desktop-khoi-dong-loi"));
  errorColumn->addWidget(errorText);
  column->addWidget(error_);
  setContent(content);

  auto* close = new SecondaryButton(l.text(desktop_texts::close));
  close->setObjectName(QStringLiteral("desktop-app-close"));
  close->setFixedHeight(closeHeight);
  close->setOnPressed([route] { route->dismiss(); });
  setActions({close});

  // A read that throws counts as off but still gives enabled_ a value, so the switch stays usable
  // and a new choice can be written. Without a shell it is off as well, but updateView gives it no
  // handler.
  if (const DesktopShell* shell = desktopShell()) {
    try {
      enabled_ = isStartWithWindowsOn(*shell);
    } catch (...) {
      debugLog("[desktop] ", QStringLiteral("không đọc được khởi động cùng máy: ") +
                                 platform::describeError(std::current_exception()));
      enabled_ = false;
    }
  } else {
    enabled_ = false;
  }
  updateView();
}

void DesktopAppDialog::onSwitchChanged(bool on) {
  const DesktopShell* shell = desktopShell();
  // The shell can go while the dialog is open, so it is looked up again for each change.
  if (!shell) return;
  busy_ = true;
  saveFailed_ = false;
  updateView();
  bool saved = true;
  try {
    setStartWithWindows(*shell, on);
  } catch (...) {
    debugLog("[desktop] ",
             QStringLiteral("không lưu được khởi động cùng máy: ") + platform::describeError(std::current_exception()));
    saved = false;
  }
  // The state before the flip was the opposite of on, so a failed write goes back to it: switching
  // on with a write that throws gives enabled_ false and saveFailed_ true.
  enabled_ = saved ? on : !on;
  saveFailed_ = !saved;
  busy_ = false;
  updateView();
}

void DesktopAppDialog::updateView() {
  switch_->setChecked(enabled_.value_or(false));
  // Without a handler a flip writes nothing; that holds while a write runs and when there is no
  // shell.
  if (enabled_ && !busy_ && desktopShell()) {
    switch_->setOnChanged([this](bool on) { onSwitchChanged(on); });
  } else {
    switch_->setOnChanged({});
  }
  error_->setVisible(saveFailed_);
}

}  // namespace corvel
