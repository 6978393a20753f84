#pragma once
// What the screen tests of the tasks and the requests share: finding what is shown, the dialog on
// top and the requests that reached the stand-in.

#include "app/ui/overlay/overlay_host.h"
#include "tests/support/screen_fixture.h"

#include <QLabel>
#include <QLocale>
#include <QString>
#include <QTest>
#include <QWidget>

namespace corvel::requests_test {

inline test::ScreenOptions englishScreen() { return test::ScreenOptions{.locale = QLocale(QLocale::English)}; }

inline bool isShown(test::ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

// The message of the result dialog while it shows; empty otherwise.
inline QString shownMessage(test::ScreenFixture& app) {
  auto* label = app.find<QLabel>(QStringLiteral("result-dialog-message"));
  return label && label->isVisible() ? label->text() : QString();
}

// The top dialog of that class once it has finished opening.
template <typename T>
T* dialogOnTop(test::ScreenFixture& app) {
  OverlayHost* host = OverlayHost::of(app.window.get());
  ModalRoute* route = host ? host->topRoute() : nullptr;
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<T*>(route->surface());
}

inline int requestsTo(test::ScreenFixture& app, const char* method, const QString& path) {
  return int(app.standIn->requestsTo(method, path).size());
}

// Clicks the widget of that key once it shows.
[[nodiscard]] inline bool pressWhenShown(test::ScreenFixture& app, const QString& key) {
  if (!QTest::qWaitFor([&app, &key] { return isShown(app, key); })) return false;
  return app.click(key);
}

}  // namespace corvel::requests_test
