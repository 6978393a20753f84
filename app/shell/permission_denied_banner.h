#pragma once
// Tells the staff member why the app brought them to the home page: shown while the current
// location carries the refused location in "tu_choi", nothing (no size) otherwise.

#include "app/core/l10n/app_localizations.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace corvel::platform {
class Router;
}

namespace corvel {

class InfoBar;

inline constexpr TextPair permissionDeniedTitle{"Bạn chưa được mở màn này", "You cannot open that screen"};
inline constexpr TextPair permissionDeniedMessage{
    "Tài khoản của bạn không có quyền vào màn vừa mở, nên app đưa bạn về đây. Hỏi quản lý nếu bạn cần quyền đó.",
    "Your account does not have permission for the screen you opened, so the app brought you here. Ask your "
    "manager if you need that access."};

class PermissionDeniedBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit PermissionDeniedBanner(platform::Router* router, QWidget* parent = nullptr);

  // Whether the current location carries "tu_choi".
  bool isShown() const { return shown_; }
  QString titleText() const;
  QString messageText() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();

  QPointer<platform::Router> router_;
  InfoBar* bar_;
  bool shown_ = false;
};

}  // namespace corvel
