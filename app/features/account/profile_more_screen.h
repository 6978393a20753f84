#pragma once
// The "/me" page, the More tab: the header card of who is signed in, the menu's groups that the
// permissions allow (each entry a row that opens its page), and the "App" group with the app-wide
// actions (clock out, language, full screen, the desktop app dialog, the guide, support, the legal
// pages and the two sign-outs). It keeps no state of its own: every change of what it watches
// redraws the rows, and the groups stand in 3 columns from 1000 px of available width, 2 from 700,
// else 1. The full-screen row follows the desktop shell's state as it changes.

#include "app/auth/staff.h"
#include "app/ui/open_external_link.h"
#include "platform/reactive/consumer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace corvel {

class DesktopShell;
class KeyedList;
class PlainLabel;
class ProfileHeader;

// Whether a menu entry's page lies inside one of the tabs the permissions allow: that tab's path
// or below it. Such a page is gone to (the tab stays selected); any other is pushed over this page.
bool entryInsideTab(const QString& path, const PermissionSet& permissions);

// The group columns for the width available to the groups.
int moreGroupColumns(int availableWidth);

class ProfileMoreScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int twoColumnsFrom = 700;
  static constexpr int threeColumnsFrom = 1000;
  static constexpr int groupGap = 20;

  ProfileMoreScreen(LinkOpener openLink, QWidget* parent);

  KeyedList* groups() const { return groups_; }
  ProfileHeader* header() const { return header_; }
  // The width the groups have (the page's width less its side margins).
  int groupsWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void updateView();
  void applyLayout();
  void watchDesktopShell();
  void openEntry(const QString& path);
  void switchLanguage();
  void toggleFullScreen();

  LinkOpener openLink_;
  QScrollArea* scroll_;
  QVBoxLayout* column_;
  PlainLabel* title_;
  ProfileHeader* header_;
  KeyedList* groups_;
  QPointer<DesktopShell> shell_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
