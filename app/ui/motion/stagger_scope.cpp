/*
 * Keeps the register of keys that have entered and tells each new item whether it belongs to the
 * opening batch. The batch opens with the first registration, not with construction, and closes
 * when a zero timer fires.
 */
#include "app/ui/motion/stagger_scope.h"

#include "app/ui/column.h"

#include <QTimer>
#include <QVBoxLayout>

namespace corvel {

StaggerScope::StaggerScope(QWidget* content, QWidget* parent) : QWidget(parent) {
  makeColumn(this);
  setContent(content);
}

void StaggerScope::setContent(QWidget* content) {
  // Without this check, setting the current content again would delete the very widget about to be
  // added.
  if (content_ == content) return;
  delete content_.data();
  content_ = content;
  if (content) layout()->addWidget(content);
}

std::optional<StaggerScope::Entry> StaggerScope::enter(const QString& key, int index) {
  if (entered_.contains(key)) return std::nullopt;
  entered_.insert(key);
  // After the first frame the index no longer counts: position 0 means no wait.
  if (!firstFrame_) return Entry{0, true};
  if (!callbackScheduled_) {
    callbackScheduled_ = true;
    // Everything that enters before the event loop turns again belongs to the first frame.
    QTimer::singleShot(0, this, [this] { firstFrame_ = false; });
  }
  return Entry{index, false};
}

StaggerScope* StaggerScope::of(const QWidget* widget) {
  // Starts at the parent, so a scope passed in finds the one around it, not itself.
  for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
    if (auto* scope = qobject_cast<StaggerScope*>(up)) return scope;
  }
  return nullptr;
}

}  // namespace corvel
