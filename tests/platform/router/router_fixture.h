#pragma once
// A route table shaped like the app's (a splash, a sign-in page, a shell with tabs and a parent page
// with children, detail pages over the whole window) with pages that count how often they are built.

#include "platform/router/route.h"
#include "platform/router/router.h"
#include "platform/router/router_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>

namespace corvel::test {

using namespace std::chrono_literals;

class RouteTable {
 public:
  QMap<QString, int> builds;  // by route pattern
  int shellBuilds = 0;
  QPointer<QWidget> shell;
  // Each page and shell notes here the top of its parent chain while it is constructed.
  QMap<QString, QWidget*> bornUnder;  // by route pattern; "shell" for the shell

  platform::Route page(const QString& path, platform::PageTransition transition = {},
                       std::vector<platform::Route> children = {}) {
    platform::Route route;
    route.path = path;
    route.transition = transition;
    route.routes = std::move(children);
    route.builder = [this](const platform::RouterState& state, QWidget* parent) { return buildPage(state, parent); };
    return route;
  }

  // Every page comes in with `tab` inside the shell, `detail` elsewhere.
  std::vector<platform::Route> routes(platform::PageTransition tab = {}, platform::PageTransition detail = {}) {
    std::vector<platform::Route> all;
    all.push_back(page(QStringLiteral("/splash")));
    all.push_back(page(QStringLiteral("/login"), detail));
    all.push_back(page(QStringLiteral("/no-store"), tab));
    all.push_back(platform::shellRoute(
        [this](const platform::RouterState&, QWidget* navigator, QWidget* parent) {
          return buildShell(navigator, parent);
        },
        {page(QStringLiteral("/home"), tab), page(QStringLiteral("/orders"), tab),
         page(QStringLiteral("/me"), tab,
              {page(QStringLiteral("profile"), detail), page(QStringLiteral("account/delete"), detail)})}));
    all.push_back(page(QStringLiteral("/orders/:orderId"), detail));
    all.push_back(page(QStringLiteral("/payments/:paymentId/confirm"), detail));
    all.push_back(page(QStringLiteral("/sessions/:sessionId/order"), detail));
    all.push_back(page(QStringLiteral("/hop/:n"), detail));
    return all;
  }

  platform::RouterConfig config(const QString& initial, platform::PageTransition tab = {},
                                platform::PageTransition detail = {}) {
    platform::RouterConfig config;
    config.routes = routes(tab, detail);
    config.initialLocation = initial;
    return config;
  }

  static QString pageName(const QString& pattern) { return QStringLiteral("page:") + pattern; }

 private:
  QWidget* buildPage(const platform::RouterState& state, QWidget* parent) {
    ++builds[state.fullPath];
    bornUnder[state.fullPath] = parent ? parent->window() : nullptr;
    auto* page = new QWidget(parent);
    page->setObjectName(pageName(state.fullPath));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(state.location, page));
    auto* field = new QLineEdit(page);
    field->setObjectName(QStringLiteral("field"));
    layout->addWidget(field);
    return page;
  }

  QWidget* buildShell(QWidget* navigator, QWidget* parent) {
    ++shellBuilds;
    bornUnder[QStringLiteral("shell")] = parent ? parent->window() : nullptr;
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("shell"));
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(new QLabel(QStringLiteral("tabs"), widget));
    layout->addWidget(navigator, 1);
    shell = widget;
    return widget;
  }
};

}  // namespace corvel::test
