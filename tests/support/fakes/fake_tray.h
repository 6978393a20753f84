#pragma once
// A tray without an icon: it records what the app set and lets a test click. With `failing` set
// before it is made it throws from its constructor, as a desktop without a notification area does.

#include "platform/desktop/tray.h"

#include <stdexcept>

namespace corvel::test {

class FakeTray final : public platform::Tray {
  Q_OBJECT
 public:
  explicit FakeTray(bool failing = false) {
    if (failing) throw std::runtime_error("no notification area");
  }

  void setIcon(const QString& path) override {
    iconPath = path;
    shown = true;
  }
  void setToolTip(const QString& text) override { toolTip = text; }
  void setContextMenu(const QList<platform::TrayMenuItem>& items) override { menu = items; }
  void showMessage(const QString& title, const QString& body) override { messages.append({title, body}); }
  void destroy() override {
    shown = false;
    destroyed = true;
    menu.clear();
  }

  void click() { Q_EMIT clicked(); }
  void clickMenuItem(const QString& key) { Q_EMIT menuItemClicked(key); }
  void clickMessage() { Q_EMIT messageClicked(); }

  struct Message {
    QString title;
    QString body;
  };

  QString iconPath;
  QString toolTip;
  QList<platform::TrayMenuItem> menu;
  QList<Message> messages;
  bool shown = false;
  bool destroyed = false;
};

}  // namespace corvel::test
