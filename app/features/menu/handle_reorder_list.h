#pragma once
// A keyed column whose rows are reordered by dragging a handle inside each row (never the row
// itself). A press on a handle and a move past the drag distance lift a picture of the row, which
// follows the pointer while a line shows where it will land; the release moves the row there and
// reports (from, to): the row was taken out at `from` and put back at `to`, both counted in the
// list as it was, so a drop below the last row gives the last position. A drop where the row
// started reports nothing. Near the top or bottom edge of a scroll view around it, the view
// scrolls along.

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace corvel {

class KeyedList;

class HandleReorderList final : public QWidget {
  Q_OBJECT
 public:
  using OnReorder = std::function<void(int from, int to)>;
  static constexpr int autoScrollEdge = 32;
  static constexpr int autoScrollStep = 16;

  explicit HandleReorderList(QWidget* parent = nullptr);
  ~HandleReorderList() override;

  // The rows, one per key (KeyedList::setItems).
  KeyedList* list() const { return list_; }
  void setOnReorder(OnReorder onReorder) { onReorder_ = std::move(onReorder); }
  // Makes `handle`, a widget inside `row`, the one place where a drag of the row starts.
  void setHandle(QWidget* row, QWidget* handle);

  bool isDragging() const { return drag_.has_value() && drag_->lifted; }
  // Where a row taken from `from` lands when dropped with the pointer at `y` (in this widget).
  int dropIndexAt(int from, int y) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Drag {
    QPointer<QWidget> row;
    QPointer<QWidget> handle;
    int from = 0;
    QPoint pressAt;     // global
    int grabOffset = 0;  // the pointer's height inside the row
    bool lifted = false;
  };

  void lift();
  void follow(const QPoint& global);
  void drop(const QPoint& global);
  void endDrag();
  // The gap (0 .. rows) nearest to `y`: the number of rows whose middle lies above it.
  int gapAt(int y) const;
  int rowIndexOf(const QWidget* row) const;
  void autoScroll(const QPoint& global);

  KeyedList* list_;
  OnReorder onReorder_;
  QHash<QObject*, QPointer<QWidget>> rowOfHandle_;
  std::optional<Drag> drag_;
  QLabel* ghost_ = nullptr;
  QWidget* marker_ = nullptr;
};

}  // namespace corvel
