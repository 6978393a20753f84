#pragma once
// The shell's three navigation frames: the floating bottom tab bar (phones), the narrow rail
// (tablets) and the side menu (fixed on desktops, sliding in over the rail on tablets), with the
// account footer of the side menu. Each shows a ShellModel and reports what was pressed.

#include "app/shell/nav_items.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

class QVariantAnimation;
class QVBoxLayout;

namespace corvel {

class BrandMark;
class ElidedLabel;

// What the frames show, built on every update of the shell.
struct ShellModel {
  QList<NavItemData> tabs;         // the allowed tabs, in table order
  QList<NavItemData> workEntries;  // the allowed entries of the "Work" group
  QString location;                // the matched location, without query
  std::optional<int> selectedTab;  // rail and side menu
  std::optional<int> selectedWork;
  QString accountName;
  QString accountPosition;
  QString initials;
};

// The index of the first tab that `location` is or lies below.
std::optional<int> tabIndexFor(const QList<NavItemData>& tabs, const QString& location);
// The bottom bar's choice: that tab, else the "/me" tab, else the first tab, else none.
std::optional<int> bottomTabIndexFor(const QList<NavItemData>& tabs, const QString& location);
// The entry with the longest path that `location` is or lies below (the first of equal length).
std::optional<int> workIndexFor(const QList<NavItemData>& entries, const QString& location);

class BottomTabBar final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barHeight = 64;
  static constexpr int sideMargin = 14;
  static constexpr int bottomMargin = 14;
  static constexpr std::chrono::milliseconds pillDuration{320};

  explicit BottomTabBar(QWidget* parent = nullptr);
  void setModel(const ShellModel& model, const AppLocalizations& l10n);
  std::optional<int> selectedIndex() const { return selected_; }
  QList<BottomTabItem*> items() const;

 Q_SIGNALS:
  void tabActivated(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutItems();
  QRectF pillRect() const;

  std::vector<BottomTabItem*> items_;
  int shown_ = 0;
  std::optional<int> selected_;
  qreal pillIndex_ = 0;
  QVariantAnimation* pillAnimation_;
};

class NavRailMenuButton final : public PressableInkTile {
  Q_OBJECT
 public:
  explicit NavRailMenuButton(QWidget* parent = nullptr);
  void setTexts(const AppLocalizations& l10n, bool menuOpen);
  bool menuOpen() const { return menuOpen_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool menuOpen_ = false;
};

class NavRail final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int railWidth = 76;

  explicit NavRail(QWidget* parent = nullptr);
  void setModel(const ShellModel& model, const AppLocalizations& l10n, bool menuOpen);
  QList<NavRailTabButton*> tabButtons() const;

 Q_SIGNALS:
  void tabActivated(const QString& path);
  void menuRequested();
  void accountRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NavRailMenuButton* menuButton_;
  QVBoxLayout* tabsLayout_;
  std::vector<NavRailTabButton*> tabs_;
  PressableInkTile* accountButton_;
  InitialsAvatar* accountAvatar_;
};

// The footer of the side menu: the account button (name and position) and the logout button.
class SideMenuAccount final : public QWidget {
  Q_OBJECT
 public:
  explicit SideMenuAccount(QWidget* parent = nullptr);
  void setModel(const ShellModel& model, const AppLocalizations& l10n);
  QString nameText() const;
  QString positionText() const;

 Q_SIGNALS:
  void accountRequested();
  void logoutRequested();

 private:
  PressableInkTile* accountButton_;
  InitialsAvatar* avatar_;
  ElidedLabel* name_;
  ElidedLabel* position_;
  PressableInkTile* logoutButton_;
};

class SideMenu final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int menuWidth = 260;

  explicit SideMenu(QWidget* parent = nullptr);
  void setModel(const ShellModel& model, const AppLocalizations& l10n);
  QList<SideMenuTabItem*> tabItems() const;
  QList<SideMenuWorkItem*> workItems() const;
  SideMenuAccount* account() const { return account_; }

 Q_SIGNALS:
  void entryActivated(const QString& path);
  void accountRequested();
  void logoutRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* tabsLayout_;
  QWidget* divider_;
  QVBoxLayout* workLayout_;
  std::vector<SideMenuTabItem*> tabs_;
  std::vector<SideMenuWorkItem*> work_;
  SideMenuAccount* account_;
};

}  // namespace corvel
