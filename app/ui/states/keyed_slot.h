#pragma once
// The one state view of a page's body (loading, failed, empty) at a place of a box layout, kept
// while its key stays the same: a new view with the key shown is dropped, one of another key
// replaces the view shown (which is hidden at once and deleted later). None clears the place.

#include <QPointer>
#include <QString>
#include <QWidget>

class QBoxLayout;

namespace corvel {

class KeyedSlot {
 public:
  // The views go at `index` of `layout`, which must outlive the slot.
  explicit KeyedSlot(QBoxLayout* layout, int index = 0) : layout_(layout), index_(index) {}

  // Takes `view` (owned by the layout's widget once shown); null with an empty key clears.
  void show(QWidget* view, const QString& key);
  QWidget* current() const { return current_; }
  QString key() const { return key_; }

 private:
  QBoxLayout* layout_;
  int index_;
  QPointer<QWidget> current_;
  QString key_;
};

}  // namespace corvel
