#pragma once
// The dialog shown while the browser holds Google's sign-in page: a title, a line of explanation
// and Cancel.

#include "app/ui/dialogs/app_dialog.h"

#include <QString>
#include <functional>

namespace corvel {

class GoogleDesktopDialog final : public AppDialog {
  Q_OBJECT
 public:
  GoogleDesktopDialog(const QString& title, const QString& body, const QString& cancelLabel,
                      std::function<void()> onCancel, QWidget* parent = nullptr);
};

// Opens the dialog in the language of `context`, not closed by a click outside; Cancel closes it.
// Null when `context` has no window to show it on.
ModalRoute* openGoogleDesktopDialog(QWidget* context);

}  // namespace corvel
