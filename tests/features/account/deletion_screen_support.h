#pragma once
// What the tests of the two deletion pages share: pressing a dialog's button once it shows,
// whether a dialog is open, and replies of the stand-in as table cells.

#include "app/ui/overlay/overlay_host.h"
#include "devservice/reply.h"
#include "tests/support/screen_fixture.h"

#include <QMetaType>
#include <QTest>

namespace corvel::deletion_test {

// Presses the widget of `key` once it shows (a dialog's button while the dialog opens); false
// when it never shows.
inline bool pressWhenShown(test::ScreenFixture& app, const QString& key) {
  const bool showing = QTest::qWaitFor([&app, &key] {
    QWidget* widget = app.find(key);
    return widget && widget->isVisible();
  });
  return showing && app.click(key);
}

// A table cell that stands for "the stand-in answers as it would" (status 0).
inline devservice::Reply standInsOwnAnswer() {
  devservice::Reply reply;
  reply.status = 0;
  return reply;
}

inline bool dialogOpen(test::ScreenFixture& app) { return OverlayHost::of(app.window.get())->topRoute() != nullptr; }

}  // namespace corvel::deletion_test

Q_DECLARE_METATYPE(corvel::devservice::Reply)
