#pragma once
// One criterion of a scorecard on a white card: its label and score (or that it lacks data), the
// score bar and the server's detail.

#include "app/features/performance/performance_result.h"

#include <QWidget>

namespace corvel {

class ElidedLabel;
class PlainLabel;

// A 6 px rounded track with the filled share in the brand colour.
class ScoreBar final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barHeight = 6;

  explicit ScoreBar(QWidget* parent);
  void setFraction(double fraction);
  double fraction() const { return fraction_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
};

class CriterionTile final : public QWidget {
  Q_OBJECT
 public:
  CriterionTile(const PerformanceMetric& metric, QWidget* parent);
  void setMetric(const PerformanceMetric& metric);
  QString labelText() const;
  QString valueText() const;
  ScoreBar* bar() const { return bar_; }
  // Hidden without a detail and for an unavailable criterion.
  ElidedLabel* detail() const { return detail_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* label_;
  PlainLabel* value_;
  ScoreBar* bar_;
  ElidedLabel* detail_;
};

}  // namespace corvel
