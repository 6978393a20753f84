#pragma once
// A column for long lists: each item at its own height, one under the other, with one spacing
// between shown items. Where Qt's box and grid layouts share out the room they are given, this
// one never does: given less than its items' height (as a list is, for the moment between a new
// item being shown and its parent growing), the items keep their heights and the last ones run
// past the bottom. So a new row moves the rows below it and resizes none of them, and a list of
// hundreds of rows is not squeezed and grown back each time one comes.
//
// Its sizes are the sums of its items' and are measured once until something changes.

#include <QLayout>
#include <QList>

namespace corvel {

class ListColumnLayout final : public QLayout {
 public:
  ListColumnLayout() = default;
  ~ListColumnLayout() override;

  // Lays out these widgets in this order. A widget laid out already keeps its layout item, and
  // with it the sizes measured for it; the items of the others go. The same widgets in the same
  // order change nothing, so that a list whose rows stay is not laid out again.
  void setWidgets(const QList<QWidget*>& widgets);

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  void setSpacing(int spacing) override;
  int spacing() const override { return spacing_; }

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;

 private:
  void measure() const;
  // The items' height at the inner width given, spacing included.
  int itemsHeight(int innerWidth) const;

  QList<QLayoutItem*> items_;
  int spacing_ = 0;
  mutable bool measured_ = false;
  mutable QSize hint_;
  mutable QSize minimum_;
  mutable Qt::Orientations expanding_;
  mutable bool heightForWidth_ = false;
  mutable int hfwWidth_ = -1;
  mutable int hfwHeight_ = 0;
};

}  // namespace corvel
