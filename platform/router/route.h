#pragma once
// The route table: paths with ":name" parameters, the page each one builds, how the page comes in,
// nested child routes, and shell routes whose pages sit inside one persistent shell widget.

#include <QColor>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace corvel::platform {

struct RouterState;

// How a page comes in (forward) and leaves (reverse):
// - zoomPage: fades in while scaling from 0.92 to 1 about its centre; the covered page stays still;
// - fadeThroughPage: the old page fades out over the first 30 %, then the new one fades in while
//   scaling from 0.92 to 1;
// - sharedAxisPage: both pages slide 30 px along the horizontal axis while they cross-fade;
// - splashPage: no animation.
enum class PageKind { zoomPage, fadeThroughPage, sharedAxisPage, splashPage };

struct PageTransition {
  PageKind kind = PageKind::splashPage;
  std::chrono::milliseconds forward{0};
  std::chrono::milliseconds reverse{0};
  QColor fill;  // painted behind both pages while they change; an invalid colour paints nothing
};

// Builds a page for its state in `parent`, the navigator that will show it; the router owns it from
// then on. Once the router's widget stands in its window, the parent is inside the window's scopes,
// so the page can reach them while it is constructed.
using PageBuilder = std::function<QWidget*(const RouterState&, QWidget* parent)>;
// Builds a shell in `parent` around `navigator`, the area in which the shell route's pages are
// shown; the shell places it in its layout. Called once for as long as the shell stays in the stack.
using ShellBuilder = std::function<QWidget*(const RouterState&, QWidget* navigator, QWidget* parent)>;

// A route. Top-level routes and the children of a shell route have absolute paths ("/orders/:orderId");
// the children of a route have paths relative to it ("profile" below "/me"). A location that reaches
// a child stacks the parent's page under the child's page.
struct Route {
  QString path;
  PageBuilder builder;
  PageTransition transition;
  std::vector<Route> routes;
  ShellBuilder shellBuilder;  // set only on a shell route, which has no path and no page of its own

  bool isShell() const { return static_cast<bool>(shellBuilder); }
};

// A shell route around `routes`; shell routes stand among the top-level routes only.
inline Route shellRoute(ShellBuilder builder, std::vector<Route> routes) {
  Route shell;
  shell.shellBuilder = std::move(builder);
  shell.routes = std::move(routes);
  return shell;
}

}  // namespace corvel::platform
