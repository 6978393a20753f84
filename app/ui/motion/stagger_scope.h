#pragma once
// Wraps a list so that the items inside it that fade in (StaggeredFadeIn) enter one after
// another in the first frame and at once afterwards, and never twice for the same key.

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

class StaggerScope : public QWidget {
  Q_OBJECT
 public:
  explicit StaggerScope(QWidget* content = nullptr, QWidget* parent = nullptr);

  // Replaces the wrapped content (owned by the scope); the previous content is deleted.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  // How an item enters: its place in the stagger and whether it came after the first frame.
  struct Entry {
    int position = 0;
    bool late = false;
  };
  // Registers the key of an item at index. No entry when the key has entered before: the item
  // stays still.
  std::optional<Entry> enter(const QString& key, int index);

  bool hasEntered(const QString& key) const { return entered_.contains(key); }
  bool isFirstFrame() const { return firstFrame_; }

  // The nearest scope around the widget, or none.
  static StaggerScope* of(const QWidget* widget);

 private:
  QPointer<QWidget> content_;
  QSet<QString> entered_;
  bool firstFrame_ = true;
  bool callbackScheduled_ = false;
};

}  // namespace corvel
