#pragma once
// The overall score of the chosen scorecard on the teal gradient: its title with the rank, the score
// beside a star, and whether it was published automatically.

#include "app/features/performance/performance_result.h"

#include <QWidget>

namespace corvel {

class PlainLabel;

// "Top 1/12", with the rank told in full in its tooltip.
class RankChip final : public QWidget {
  Q_OBJECT
 public:
  explicit RankChip(QWidget* parent);
  void setRank(qint64 rank, qint64 total);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* label_;
};

class OverallScoreCard final : public QWidget {
  Q_OBJECT
 public:
  explicit OverallScoreCard(QWidget* parent);
  void setResult(const PerformanceResult& result);
  QString titleText() const;
  QString scoreText() const;
  QString noteText() const;
  // Shown only with a rank and a total above 0.
  RankChip* rankChip() const { return rank_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* title_;
  RankChip* rank_;
  PlainLabel* score_;
  PlainLabel* note_;
};

}  // namespace corvel
