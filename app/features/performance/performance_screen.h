#pragma once
// The staff member's published scorecards at "/me/performance": the chosen month's overall score
// and rank, each criterion with its score, and the other months to switch to.

#include "app/features/performance/performance_result.h"
#include "platform/reactive/consumer.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace corvel {

class KeyedList;
class OverallScoreCard;
class PageStateStack;
class PlainLabel;
class StatusChip;

class PerformanceScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;
  static constexpr int rowFrom = 620;         // content width for the scorecard and the list side by side
  static constexpr int twoColumnsFrom = 560;  // grid width for two criteria a row

  explicit PerformanceScreen(QWidget* parent);
  PageStateStack* page() const { return page_; }
  KeyedList* criteria() const { return criteria_; }
  KeyedList* pastPeriods() const { return past_; }
  // The period chip of the header; hidden without a result.
  StatusChip* periodChip() const { return chip_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showResults(const QList<PerformanceResult>& results);
  void setChip(const QString& text);

  PageStateStack* page_;
  QVBoxLayout* column_;
  PlainLabel* title_;
  PlainLabel* subtitle_;
  QBoxLayout* chipSlot_;
  StatusChip* chip_ = nullptr;
  QWidget* empty_;
  QWidget* body_;
  QBoxLayout* bodyLayout_;
  OverallScoreCard* overall_;
  KeyedList* criteria_;
  PlainLabel* missingNote_;
  QWidget* side_;
  PlainLabel* pastTitle_;
  KeyedList* past_;
  std::optional<QString> chosenId_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
