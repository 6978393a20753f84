#include "app/shell/build_shell.h"

#include "app/services/notice_banners.h"
#include "app/shell/home_shell.h"
#include "app/shell/permission_denied_banner.h"
#include "app/shell/resume_refresher.h"
#include "app/shell/shell_back_handler.h"
#include "app/shell/shell_sources.h"
#include "app/ui/column.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QVBoxLayout>

namespace corvel {

QWidget* buildShell(const platform::RouterState&, QWidget* navigator, QWidget* parent) {
  auto* nav = qobject_cast<platform::Navigator*>(navigator);
  platform::Router* router = nav ? nav->router() : nullptr;

  // From the outside in, each layer made in the one around it, so every view is born inside the
  // window's scopes: the new-order alert, the resume refresher, the back handler, the shell.
  const ShellSources& sources = shellSources();
  PassThroughView* alert = sources.newOrderAlert ? sources.newOrderAlert(parent) : nullptr;
  auto* refresher = new ResumeRefresher(nullptr, alert ? static_cast<QWidget*>(alert) : parent);
  if (alert) alert->setChild(refresher);
  auto* backHandler = new ShellBackHandler(router, nullptr, refresher);
  refresher->setChild(backHandler);

  auto* column = new QWidget(backHandler);  // the shell takes it in
  column->setObjectName(QStringLiteral("shell-column"));
  auto* layout = makeColumn(column);
  layout->addWidget(new PermissionDeniedBanner(router, column));
  layout->addWidget(new SystemNoticeBanner(column));
  layout->addWidget(new NotificationsOffBanner(column));
  layout->addWidget(navigator, 1);
  backHandler->setChild(new HomeShell(router, column, backHandler));

  return alert ? static_cast<QWidget*>(alert) : refresher;
}

}  // namespace corvel
