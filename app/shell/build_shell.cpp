#include "app/shell/build_shell.h"

#include "app/shell/home_shell.h"
#include "app/shell/permission_denied_banner.h"
#include "app/shell/shell_back_handler.h"
#include "app/shell/shell_seams.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QVBoxLayout>

namespace corvel {

QWidget* buildShell(const platform::RouterState&, QWidget* navigator) {
  auto* nav = qobject_cast<platform::Navigator*>(navigator);
  platform::Router* router = nav ? nav->router() : nullptr;

  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("shell-column"));
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PermissionDeniedBanner(router));
  layout->addWidget(new SystemNoticeBanner);
  layout->addWidget(new NotificationsOffBanner);
  layout->addWidget(navigator, 1);

  auto* shell = new HomeShell(router, column);
  return new NewOrderAlertOverlay(new ResumeRefresher(new ShellBackHandler(router, shell)));
}

}  // namespace corvel
