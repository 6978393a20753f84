#pragma once
// A column or grid of child widgets, one per key, that updates in place: for a new list of keys
// a child whose key is still there is kept (and refreshed), new keys get new children, children
// of keys that are gone are dropped, and the kept children are moved into the new order. Kept
// children are never rebuilt or reparented, so their scroll position, focus, typed text and
// running animations survive every new value.

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class QGridLayout;
class QLayout;

namespace corvel {

class ListColumnLayout;
class RowBandLayout;

class KeyedList : public QWidget {
  Q_OBJECT
 public:
  // Makes the child for the item at index of the keys given (a key that has no child yet).
  using Make = std::function<QWidget*(int index)>;
  // Refreshes a kept child with the item now at index of the keys given.
  using Update = std::function<void(QWidget* child, int index)>;

  explicit KeyedList(QWidget* parent = nullptr);
  ~KeyedList() override;

  // From now on builds only the rows in view and a screen above and below them. make and update
  // are then kept and called again whenever a row comes into view, until the next setItems: they
  // must own what they read (values, not references to a caller's locals). Called before the
  // first setItems.
  void buildOnlyInView();
  bool onlyInView() const { return band_ != nullptr; }
  // How many rows that left the band keep their widgets for when they come back (16 unless set;
  // never fewer than the rows built). A list of a few costly rows that change places keeps them all.
  void setSparesKept(int count) { sparesKept_ = count; }

  // 1: a column; more: a grid of equal columns filled row by row.
  void setColumns(int columns);
  int columns() const { return columns_; }
  void setSpacing(int horizontal, int vertical);

  // Shows one child per key, in the keys' order. A key given twice counts once (the first).
  // When make throws, nothing has changed and the exception goes on to the caller; a null
  // child from make leaves its key out.
  void setItems(const QStringList& keys, const Make& make, const Update& update = {});

  // Moves the row at from to to (places in keys()), as setItems would with the keys so moved: its
  // child, built or not, keeps what makes and updates it.
  void moveItem(int from, int to);

  QStringList keys() const { return order_; }
  qsizetype count() const { return order_.size(); }
  // The child shown for the key, or null (also for a row out of view, whose child is not built).
  QWidget* childFor(const QString& key) const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  QLayout* itemsLayout() const;

  // The band's work (buildOnlyInView).
  void setBandItems(const QStringList& order, const Make& make, const Update& update);
  // Builds the rows that reach into the band and lets go of those that left it.
  void updateBand();
  void updateBandFromEvent();
  void postBandCheck();
  // The part of the list its scroll area (or window) shows, in the list's coordinates.
  QRect shownPart() const;
  void watchAncestors();
  QWidget* buildRow(int index);
  void releaseRow(const QString& key, QWidget* child);
  void orderTabChain();
  // The rows that have a widget, in the rows' order (the band's work).
  std::vector<QWidget*> builtRowsInOrder() const;
  // The widget and those inside it that take Tab, in the order Tab visits them.
  static void appendTabStops(QWidget* widget, std::vector<QWidget*>& stops);

  // A column lays its children out with column_, a grid with grid_; the other stays empty.
  ListColumnLayout* column_;
  QGridLayout* grid_;
  int columns_ = 1;
  QStringList order_;
  QHash<QString, QPointer<QWidget>> children_;

  RowBandLayout* band_ = nullptr;
  Make make_;
  Update update_;
  QHash<QString, int> places_;    // key to its place in order_
  QList<int> sourceIndex_;        // per place, the index in the keys given (make's argument)
  int horizontalSpacing_ = 0;
  int verticalSpacing_ = 0;
  // Rows that left the band, by key, and the order they left in.
  QHash<QString, QPointer<QWidget>> spare_;
  QStringList spareOrder_;
  QSet<QString> spareHidden_;  // spare rows that were hidden before they left
  int sparesKept_ = 16;
  QList<QPointer<QWidget>> watched_;
  QPointer<QWidget> viewport_;
  bool updatingBand_ = false;
  bool bandCheckPosted_ = false;
};

// setItems for a list of values: keyOf(value) gives each value's key, make(value, index) a new
// child and update(child, value, index) refreshes a kept one. A list that builds only what is in
// view keeps a copy of the values (a Qt list shares its data, so the copy costs nothing) with make
// and update, which must then own what else they read.
template <class Values, class KeyOf, class MakeFor, class UpdateFor>
void setKeyedValues(KeyedList& list, const Values& values, KeyOf keyOf, MakeFor make, UpdateFor update) {
  QStringList keys;
  keys.reserve(static_cast<qsizetype>(std::size(values)));
  for (const auto& value : values) keys.append(keyOf(value));
  if (list.onlyInView()) {
    auto held = std::make_shared<const Values>(values);
    list.setItems(
        keys, [held, make](int index) -> QWidget* { return make((*held)[index], index); },
        [held, update](QWidget* child, int index) { update(child, (*held)[index], index); });
    return;
  }
  std::vector<const typename Values::value_type*> byIndex;
  for (const auto& value : values) byIndex.push_back(&value);
  list.setItems(
      keys, [&](int index) -> QWidget* { return make(*byIndex[index], index); },
      [&](QWidget* child, int index) { update(child, *byIndex[index], index); });
}

}  // namespace corvel
