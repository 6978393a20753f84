/*
 * Builds three confirmation dialogs and shows each as a modal that gives back the user's choice.
 * Every constructor first calls setUpDialog for the frame and the texts, then makes its buttons
 * with resultButton and lays them in a row or a column. A button closes the route with a std::any,
 * and the matching show function names the type expected in it. The two must agree: bool for the
 * plain confirmations, QString for the on-shift choice.
 */
#include "app/auth/logout_dialogs.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <any>

namespace corvel {
namespace {

constexpr int buttonHeight = 44;

enum class Kind { secondary, primary, destructive };

// A button that closes `route` with `result`.
PillButton* resultButton(ModalRoute* route, const QString& key, const QString& text, Kind kind, std::any result) {
  // Both kinds of button end in this one pointer, so the key, height, size policy and press action
  // are set once below.
  PillButton* button = nullptr;
  if (kind == Kind::secondary) {
    auto* secondary = new SecondaryButton(text);
    secondary->setHorizontalPadding(SecondaryButton::defaultPadding);
    button = secondary;
  } else {
    auto* primary = new PrimaryButton(text);
    primary->setHorizontalPadding(PrimaryButton::defaultPadding);
    // A destructive button is a primary one with the danger colour behind it.
    if (kind == Kind::destructive) primary->setBackground(QColor::fromRgb(palette::dangerText));
    button = primary;
  }
  button->setObjectName(key);
  button->setButtonHeight(buttonHeight);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The press handler may outlive the route, so it holds a QPointer, which turns null when the
  // route is destroyed; a press then does nothing.
  QPointer<ModalRoute> guard(route);
  button->setOnPressed([guard, result] {
    if (guard) guard->pop(result);
  });
  return button;
}

// The common frame: the route's language, the size limits and the message.
const AppLocalizations& setUpDialog(AppDialog* dialog, ModalRoute* route, const QString& key, const TextPair& message) {
  dialog->setObjectName(key);
  dialog->setParent(route);  // texts come from the window's language
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  dialog->setFit(AppDialogFit::auto_);
  // The reference goes back to the constructor, so the title and the buttons use the same language
  // as the message.
  const AppLocalizations& l = l10nOf(route);
  auto* content = new QWidget;
  auto* label = new PlainLabel(l.text(message), content);
  // Derived from the dialog's key: "logout-confirm-dialog" gives "logout-confirm-dialog-message".
  label->setObjectName(key + QStringLiteral("-message"));
  label->setWordWrap(true);
  label->setFont(appFont(14, 500));
  makeColumn(content)->addWidget(label);
  dialog->setContent(content);
  return l;
}

// Cancel at its own width, the confirming button taking the rest of the row, so that neither
// text is cut.
QWidget* actionRow(PillButton* cancel, PillButton* confirm) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(AppDialog::actionGap);
  // Replaces the Expanding policy that resultButton gave; otherwise cancel would ask for spare
  // width too.
  cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(cancel);
  // The only stretch factor in the row, so the spare width goes to the confirming button.
  layout->addWidget(confirm, 1);
  return row;
}

// Three choices do not fit side by side in a dialog this narrow: they stack, in their order.
QWidget* actionColumn(const QList<PillButton*>& buttons) {
  auto* column = new QWidget;
  auto* layout = makeColumn(column, AppDialog::actionGap);
  // The list's order is the order from top to bottom; each button keeps its Expanding policy and
  // fills the width.
  for (PillButton* button : buttons) layout->addWidget(button);
  return column;
}

}  // namespace

// Cancel pops false and the red button true, as real bool values, since std::any gives a value
// back only under its exact type.
LogoutConfirmDialog::LogoutConfirmDialog(ModalRoute* route) {
  const AppLocalizations& l =
      setUpDialog(this, route, QStringLiteral("logout-confirm-dialog"), logout_texts::logoutMessage);
  setTitle(l.text(logout_texts::logoutTitle));
  setActions({actionRow(
      resultButton(route, QStringLiteral("logout-confirm-cancel"), l.text(logout_texts::cancel), Kind::secondary,
                   false),
      resultButton(route, QStringLiteral("logout-confirm"), l.text(logout_texts::logout), Kind::destructive, true))});
}

// Differs from the single logout only in its keys and texts; the results are the same two values,
// so the caller has to know which dialog it showed.
LogoutAllConfirmDialog::LogoutAllConfirmDialog(ModalRoute* route) {
  const AppLocalizations& l =
      setUpDialog(this, route, QStringLiteral("logout-all-confirm-dialog"), logout_texts::logoutAllMessage);
  setTitle(l.text(logout_texts::logoutAllTitle));
  setActions({actionRow(
      resultButton(route, QStringLiteral("logout-all-cancel"), l.text(logout_texts::cancel), Kind::secondary, false),
      resultButton(route, QStringLiteral("logout-all-confirm"), l.text(logout_texts::logoutAll), Kind::destructive,
                   true))});
}

// A bool cannot carry three choices, so each button pops a word: "cancel", "logout" or "clockout".
// Callers compare these words, so changing one here changes it for them. They must be QString
// values; a plain literal would be stored in the std::any as a const char*. This dialog sets no
// title.
OnShiftLogoutDialog::OnShiftLogoutDialog(ModalRoute* route) {
  const AppLocalizations& l =
      setUpDialog(this, route, QStringLiteral("on-shift-logout-dialog"), logout_texts::onShiftMessage);
  setActions(
      {actionColumn({resultButton(route, QStringLiteral("on-shift-logout-cancel"), l.text(logout_texts::cancel),
                                  Kind::secondary, QStringLiteral("cancel")),
                     resultButton(route, QStringLiteral("on-shift-logout-anyway"), l.text(logout_texts::logoutAnyway),
                                  Kind::secondary, QStringLiteral("logout")),
                     resultButton(route, QStringLiteral("on-shift-clock-out"), l.text(logout_texts::clockOutThenLogout),
                                  Kind::primary, QStringLiteral("clockout"))})});
}

// Hands the task on without awaiting it. The result has three states: true to log out, false for
// the cancel button, and none when the dialog closes without a result.
QCoro::Task<std::optional<bool>> showLogoutConfirmDialog(QWidget* context) {
  return showAppDialog<bool>(context, [](ModalRoute* route) -> QWidget* { return new LogoutConfirmDialog(route); });
}

QCoro::Task<std::optional<bool>> showLogoutAllConfirmDialog(QWidget* context) {
  return showAppDialog<bool>(context, [](ModalRoute* route) -> QWidget* { return new LogoutAllConfirmDialog(route); });
}

// The word of the pressed button, or none when the dialog closes without one; a caller should
// treat none like "cancel", since nothing was chosen.
QCoro::Task<std::optional<QString>> showOnShiftLogoutDialog(QWidget* context) {
  return showAppDialog<QString>(context, [](ModalRoute* route) -> QWidget* { return new OnShiftLogoutDialog(route); });
}

}  // namespace corvel
