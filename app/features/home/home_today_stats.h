#pragma once
// Today's three numbers in one card: the store's orders of today, the time worked and the average
// review rating, each "—" while its source has no current data.

#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class IconView;
class PlainLabel;
class ShrinkToFitLabel;
class ElidedLabel;

// One number over its label; a star beside the value when starred.
class HomeStatTile final : public QWidget {
  Q_OBJECT
 public:
  HomeStatTile(const QString& value, const QString& label, bool starred, QWidget* parent = nullptr);

  void setValue(const QString& value, bool starred);
  void setLabel(const QString& label);
  QString value() const;
  QString label() const;
  bool isStarred() const;

 private:
  ShrinkToFitLabel* value_;
  IconView* star_;
  ElidedLabel* label_;
};

// The 1 × 42 line between two numbers, centred in its cell.
class HomeStatDivider final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int lineHeight = 42;
  explicit HomeStatDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class HomeTodayStats final : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal cornerRadius = 20;

  // Build it with a parent inside the app's provider and localization scopes.
  explicit HomeTodayStats(QWidget* parent);

  HomeStatTile* ordersTile() const { return orders_; }
  HomeStatTile* workedTile() const { return worked_; }
  HomeStatTile* ratingTile() const { return rating_; }

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();

  HomeStatTile* orders_;
  HomeStatTile* worked_;
  HomeStatTile* rating_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
