#pragma once
// The layout of a long keyed list of which only a band of rows has widgets. It knows every row by
// its key and place, lays out the rows that have a widget where they belong among all of them, and
// tells which rows reach into a stretch of the list. A row with a widget is measured (its height
// for the column's width) each time the list is laid out; its height is remembered by key, and a
// row that has no widget takes the height it had when it last had one, or the rows' usual height.
//
// A column of rows, or a grid of equal columns filled row by row, whose line is as tall as its
// tallest cell. Rows keep their heights: given less than its rows' height, the list lets its last
// rows run past its bottom rather than squeeze any. A hidden row takes no room and no spacing.
//
// It holds no layout items: the list owns the widgets and hands them in by place.

#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QStringList>
#include <utility>
#include <vector>

namespace corvel {

class RowBandLayout final : public QLayout {
 public:
  RowBandLayout() = default;

  void setColumns(int columns);
  int columns() const { return columns_; }
  void setSpacing(int horizontal, int vertical);

  // The rows, by key in order, and the widget of each (null for a row without one).
  void setRows(const QStringList& keys, std::vector<QPointer<QWidget>> widgets);
  void setWidgetAt(int index, QWidget* widget);
  QWidget* widgetAt(int index) const;
  int rowCount() const { return static_cast<int>(keys_.size()); }

  // Measures the row's widget at the list's width now and remembers its height.
  void measure(int index);
  // The first line of the grid (a row of a column) whose bottom reaches `y` or below, as the
  // place of its first row; rowCount() when none does.
  int firstReaching(int y) const;
  // The top of the line that holds the row at index, and the line's height.
  int topOf(int index) const;
  int lineHeightOf(int index) const;
  // The places of the first and the last row of the line that holds index.
  int lineStart(int index) const { return index - index % columns_; }
  int lineEnd(int index) const;

  // Where the rows are laid out, once they are: the list's rectangle less its margins.
  QRect rowsRect() const;

  int count() const override { return 0; }
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  void addItem(QLayoutItem* item) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
  Qt::Orientations expandingDirections() const override { return Qt::Vertical; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;

 private:
  int innerWidth() const;
  int columnWidth(int innerWidth) const;
  // Where `column` stands in a line of `innerWidth`: its left edge from the line's and its width.
  // The room between the gaps is shared as a grid layout shares it between columns of one stretch:
  // each takes its share rounded, the rounding carried to the next, so that the columns fill the
  // line and differ by a pixel at most. Rows are measured at columnWidth, the narrowest of them.
  std::pair<int, int> columnPlace(int innerWidth, int column) const;
  // A row's height at the column width: measured for a row with a widget (0 when hidden),
  // remembered or the usual height for the others.
  int heightAt(int index, int columnWidth) const;
  // The tops of the lines at the width now, worked out from the first line that changed down to
  // `line` (all of them for the list's height), so that rows built one below the other cost a
  // line each rather than the whole list each.
  void computeTops(int line) const;
  void computeAllTops() const { computeTops(lineCount() - 1); }
  int lineCount() const { return (rowCount() + columns_ - 1) / columns_; }
  // From the line of the row at index down, the tops are to be worked out again.
  void topsChangedFrom(int index);
  void topsChanged();
  int totalHeight(int innerWidth) const;
  void widths(int* hint, int* minimum) const;

  QStringList keys_;
  std::vector<QPointer<QWidget>> widgets_;
  std::vector<int> built_;  // the places that have a widget, in order
  std::vector<int> heights_;  // per place, at measuredWidth_; -1 when not measured
  QHash<QString, int> remembered_;
  int measuredWidth_ = -1;
  int usualHeight_ = -1;  // the height of a row never measured, as measured at usualWidth_
  int usualWidth_ = -1;
  int columns_ = 1;
  int horizontalSpacing_ = 0;
  int verticalSpacing_ = 0;

  // tops_[line] for line <= linesDone_ and lines_[line] for line < linesDone_ hold at topsWidth_;
  // tops_[lineCount()] is the end, spacing after the last line included.
  mutable int linesDone_ = 0;
  mutable int topsWidth_ = -1;
  mutable std::vector<int> tops_;   // per line, and one more: the end
  mutable std::vector<int> lines_;  // per line, its height (0 for a line of hidden rows)
  mutable int hfwWidth_ = -1;
  mutable int hfwHeight_ = 0;
};

}  // namespace corvel
