#pragma once
// The program's icon in the system tray, with its tooltip and context menu.

#include <QList>
#include <QObject>
#include <QString>

namespace corvel::platform {

// One entry of the tray menu: a normal item, or a separator line (no key, no label).
struct TrayMenuItem {
  enum class Type { normal, separator };

  QString key;    // reported by menuItemClicked
  QString label;  // the text shown
  Type type = Type::normal;

  static TrayMenuItem separator() { return {{}, {}, Type::separator}; }
  friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

// An implementation that cannot show an icon (no notification area) throws from its constructor.
class Tray : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Shows the icon from iconPath (a file or resource path).
  virtual void setIcon(const QString& iconPath) = 0;
  virtual void setToolTip(const QString& text) = 0;
  virtual void setContextMenu(const QList<TrayMenuItem>& items) = 0;
  // Shows a message balloon (a toast on Windows) by the icon.
  virtual void showMessage(const QString& title, const QString& body) = 0;
  // Removes the icon and its menu from the tray.
  virtual void destroy() = 0;

 Q_SIGNALS:
  // The icon was clicked (the primary button).
  void clicked();
  void menuItemClicked(const QString& key);
  // The message last shown was clicked (the system does not say which one).
  void messageClicked();
};

}  // namespace corvel::platform
