#pragma once
// Nothing to show yet: a pale panel with an optional icon in a circle, a title and an optional
// body. Not compact, the panel sits in a scrollable list with padding (16 left and right, 24 top
// and bottom) and is at least 240 high; compact, it is the panel alone.

#include <QScrollArea>
#include <optional>

namespace corvel {

class EmptyStatePanel : public QWidget {
  Q_OBJECT
 public:
  EmptyStatePanel(const QString& title, const QString& icon, const std::optional<QString>& body, bool compact,
                  QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class EmptyStateView : public QWidget {
  Q_OBJECT
 public:
  // An empty icon name shows no circle.
  EmptyStateView(const QString& title, const QString& icon = {}, std::optional<QString> body = std::nullopt,
                 bool compact = false, QWidget* parent = nullptr);

  EmptyStatePanel* panel() const { return panel_; }
  // The list around the panel; null when compact.
  QScrollArea* list() const { return list_; }

 private:
  EmptyStatePanel* panel_;
  QScrollArea* list_ = nullptr;
};

}  // namespace corvel
