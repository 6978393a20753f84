#pragma once
// The tiles of the areas of work that the staff member's permissions open (orders, kitchen,
// tables, stock), each with its live count, in a grid that is as tall as its tiles: two columns
// from 340 px of width, else one. Without any of the four permissions it takes no room.

#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

namespace corvel {

class ElidedLabel;
class HomeBadgePill;

// One tile: a card with the area's icon in a tinted box, a red count pill at the far end while
// the badge count is above 0, and the title over the subtitle at the bottom.
class HomeRoleTile final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int tileHeight = 106;
  static constexpr qreal cornerRadius = 20;

  HomeRoleTile(const QString& icon, QColor color, const QString& title, const QString& subtitle,
               std::function<void()> action, int badgeCount, QWidget* parent = nullptr);

  void setTexts(const QString& title, const QString& subtitle);
  void setBadgeCount(int count);
  QString title() const;
  QString subtitle() const;
  int badgeCount() const { return badgeCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* title_;
  ElidedLabel* subtitle_;
  HomeBadgePill* badge_;
  int badgeCount_ = 0;
};

class HomeRoleTiles final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int twoColumnsFrom = 340;
  static constexpr int rowGap = 16;
  static constexpr int columnGap = 14;

  // Build it with a parent inside the app's provider and localization scopes.
  explicit HomeRoleTiles(QWidget* parent);

  // The shown tiles in their order.
  QList<HomeRoleTile*> tiles() const;
  static int columnsForWidth(int width) { return width >= twoColumnsFrom ? 2 : 1; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Slot {
    QString key;
    HomeRoleTile* tile;
  };

  void updateView();
  void placeTiles();
  void go(const QString& path);

  QList<Slot> slots_;
  int shown_ = 0;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
