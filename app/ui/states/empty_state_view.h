#pragma once
// Nothing to show yet: a pale panel with an optional icon in a circle, a title and an optional
// body. Not compact, the panel sits in a scrollable list with padding (16 left and right, 24 top
// and bottom) and is at least 240 high; compact, it is the panel alone.

#include "app/ui/palette.h"

#include <QScrollArea>
#include <optional>

namespace corvel {

// The tones of the empty state.
struct EmptyStateColors {
  QRgb panel = palette::canvas;
  QRgb iconCircle = palette::accentTint;
  QRgb icon = palette::accentStrong;
  QRgb title = palette::chromeText;
  QRgb body = palette::chromeBodyText;
};
inline constexpr EmptyStateColors emptyStateColors{};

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
