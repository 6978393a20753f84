#pragma once
// The frame around every page of the shell route: a floating bottom tab bar on phones, a narrow
// rail with a slide-in side menu on tablets, a fixed side menu on desktops; the form factor is
// measured on the window's width. It shows the tabs and work entries that the permissions allow,
// with dots on the sections that have pending work.

#include "app/shell/nav_frames.h"
#include "app/ui/form_factor.h"
#include "app/ui/palette.h"
#include "platform/reactive/consumer.h"

#include <QPointer>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

namespace corvel::platform {
class Router;
}

namespace corvel {

class MenuScrim;

class HomeShell final : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds menuDuration{220};
  static constexpr QRgb scrimColor = palette::withAlpha(palette::chromeBodyText, 140);

  // Takes `child` in: the column of banners and the page.
  HomeShell(platform::Router* router, QWidget* child, QWidget* parent = nullptr);
  ~HomeShell() override;

  FormFactor layoutFormFactor() const { return formFactor_; }
  bool isMenuOpen() const { return menuOpen_; }
  void setMenuOpen(bool open);
  // How far the menu is open, 0 to 1 (the scrim's opacity, the menu's slide).
  qreal menuProgress() const { return menuProgress_; }

  QWidget* child() const { return child_; }
  BottomTabBar* bottomTabBar() const { return bottomBar_; }
  NavRail* navRail() const { return rail_; }
  SideMenu* sideMenu() const { return sideMenu_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void applyLayout();
  void placeChildren();
  void navigate(const QString& path);
  void closeMenuThenGo(const QString& path);
  void openAccount(bool fromMenu);
  void logout();
  void animateMenu();
  void closeMenuIfWidened();

  QPointer<platform::Router> router_;
  QWidget* child_;
  BottomTabBar* bottomBar_;
  NavRail* rail_;
  SideMenu* sideMenu_;
  MenuScrim* scrim_;
  QVariantAnimation* menuAnimation_;
  FormFactor formFactor_ = FormFactor::mobile;
  bool menuOpen_ = false;
  qreal menuProgress_ = 0;
  QMetaObject::Connection locationConnection_;
  platform::Consumer consumer_;  // last: goes first
};

}  // namespace corvel
