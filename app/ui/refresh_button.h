#pragma once
// The refresh button of section headers: a 44 × 44 box with a circular-arrow icon that refreshes
// every data group (unless its scope says only the callback) and then awaits the caller's extra refresh. While the
// refresh runs the button is disabled; it is enabled again however the refresh ends, failures included. Construct it
// with a parent inside the app's localization scope (its tooltip is a text).

#include "app/ui/interaction_state.h"
#include "app/ui/refresh_data_groups.h"

#include <QColor>
#include <QWidget>

namespace corvel {

class IconView;
class PressableInkTile;

// Disabled: muted ink; hovered: brand; else ink.
QColor refreshIconColor(InteractionStates states);

class RefreshButton : public QWidget {
  Q_OBJECT
 public:
  static constexpr int boxSize = 44;
  static constexpr qreal iconSize = 20;

  explicit RefreshButton(QWidget* parent, ExtraRefresh extra = {}, RefreshScope scope = RefreshScope::allDataGroups);

  bool isRefreshing() const { return refreshing_; }
  PressableInkTile* tile() const { return tile_; }

 Q_SIGNALS:
  void refreshingChanged(bool refreshing);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  [[nodiscard]] QCoro::Task<void> runRefresh();
  void setRefreshing(bool refreshing);
  void retranslate();

  ExtraRefresh extra_;
  RefreshScope scope_;
  bool refreshing_ = false;
  PressableInkTile* tile_;
  IconView* icon_;
};

}  // namespace corvel
