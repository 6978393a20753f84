#pragma once
// Another published scorecard to switch to: its period, its overall score with a star and a
// chevron; tinted while hovered.

#include "app/features/performance/performance_result.h"
#include "app/ui/pressable_ink_tile.h"

#include <functional>

namespace corvel {

class ElidedLabel;
class PlainLabel;

class PastPeriodTile final : public PressableInkTile {
  Q_OBJECT
 public:
  PastPeriodTile(const PerformanceResult& result, std::function<void()> onChoose, QWidget* parent);
  void setResult(const PerformanceResult& result, std::function<void()> onChoose);
  QString labelText() const;
  QString scoreText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void onStatesChanged(InteractionStates states) override;

 private:
  ElidedLabel* label_;
  PlainLabel* score_;
};

}  // namespace corvel
