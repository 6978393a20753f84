#pragma once
// Whether the widget of an element key shows: the account pages' tests ask it of their parts.

#include "tests/support/screen_fixture.h"

#include <QString>
#include <QWidget>

namespace corvel::account_test {

inline bool shown(test::ScreenFixture& app, const char* key) {
  QWidget* widget = app.find(QString::fromLatin1(key));
  return widget && widget->isVisible();
}

}  // namespace corvel::account_test
