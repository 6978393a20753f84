/*
 * Builds the waiting dialog from ready-made strings and opens it as a modal route.
 * openGoogleDesktopDialog passes a builder that looks the texts up in the route's language and
 * gives the Cancel button a callback that dismisses the route. Nothing here fires
 * GoogleCancelSignal: ending the sign-in itself is up to whoever holds the returned route.
 */
#include "app/auth/google/google_desktop_dialog.h"

#include "app/auth/google/google_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"

#include <QPointer>

namespace corvel {
namespace {

constexpr int buttonHeight = 44;

}  // namespace

GoogleDesktopDialog::GoogleDesktopDialog(const QString& title, const QString& body, const QString& cancelLabel,
                                         std::function<void()> onCancel, QWidget* parent)
    : AppDialog(parent) {
  setObjectName(QStringLiteral("google-desktop-dialog"));
  setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  setTitle(title);
  auto* content = new QWidget;
  auto* label = new PlainLabel(body, appFont(14, 500), palette::text, content);
  label->setObjectName(QStringLiteral("google-desktop-dialog-body"));
  label->setWordWrap(true);
  makeColumn(content)->addWidget(label);
  setContent(content);

  auto* cancel = new SecondaryButton(cancelLabel);
  cancel->setObjectName(QStringLiteral("google-desktop-dialog-cancel"));
  cancel->setHorizontalPadding(SecondaryButton::defaultPadding);
  cancel->setButtonHeight(buttonHeight);
  cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The constructor takes the callback by value and moves it into the button, so onCancel is not
  // to be used after this line.
  cancel->setOnPressed(std::move(onCancel));
  setActions({cancel});
}

ModalRoute* openGoogleDesktopDialog(QWidget* context) {
  return openAppDialog(
      context,
      [](ModalRoute* route) -> QWidget* {
        const AppLocalizations& l = l10nOf(route);
        // The callback lives in the button and may outlast the route. The guarded pointer turns
        // null when the route is destroyed, and a late press then does nothing.
        QPointer<ModalRoute> guard(route);
        return new GoogleDesktopDialog(
            l.text(google_texts::dialogTitle), l.text(google_texts::dialogBody), l.text(google_texts::cancel),
            [guard] {
              if (guard) guard->dismiss();
            },
            route);
      },
      false);
}

}  // namespace corvel
