#pragma once
// A column or grid of child widgets, one per key, that updates in place: for a new list of keys
// a child whose key is still there is kept (and refreshed), new keys get new children, children
// of keys that are gone are dropped, and the kept children are moved into the new order. Kept
// children are never rebuilt or reparented, so their scroll position, focus, typed text and
// running animations survive every new value.

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLayout;

namespace corvel {

class ListColumnLayout;

class KeyedList : public QWidget {
  Q_OBJECT
 public:
  // Makes the child for the item at index of the keys given (a key that has no child yet).
  using Make = std::function<QWidget*(int index)>;
  // Refreshes a kept child with the item now at index of the keys given.
  using Update = std::function<void(QWidget* child, int index)>;

  explicit KeyedList(QWidget* parent = nullptr);

  // 1: a column; more: a grid of equal columns filled row by row.
  void setColumns(int columns);
  int columns() const { return columns_; }
  void setSpacing(int horizontal, int vertical);

  // Shows one child per key, in the keys' order. A key given twice counts once (the first).
  // When make throws, nothing has changed and the exception goes on to the caller; a null
  // child from make leaves its key out.
  void setItems(const QStringList& keys, const Make& make, const Update& update = {});

  QStringList keys() const { return order_; }
  qsizetype count() const { return order_.size(); }
  // The child shown for the key, or null.
  QWidget* childFor(const QString& key) const;

 private:
  void relayout();
  QLayout* itemsLayout() const;

  // A column lays its children out with column_, a grid with grid_; the other stays empty.
  ListColumnLayout* column_;
  QGridLayout* grid_;
  int columns_ = 1;
  QStringList order_;
  QHash<QString, QPointer<QWidget>> children_;
};

// setItems for a list of values: keyOf(value) gives each value's key, make(value, index) a new
// child and update(child, value, index) refreshes a kept one.
template <class Values, class KeyOf, class MakeFor, class UpdateFor>
void setKeyedValues(KeyedList& list, const Values& values, KeyOf keyOf, MakeFor make, UpdateFor update) {
  QStringList keys;
  std::vector<const typename Values::value_type*> byIndex;
  for (const auto& value : values) {
    keys.append(keyOf(value));
    byIndex.push_back(&value);
  }
  list.setItems(
      keys, [&](int index) -> QWidget* { return make(*byIndex[index], index); },
      [&](QWidget* child, int index) { update(child, *byIndex[index], index); });
}

}  // namespace corvel
