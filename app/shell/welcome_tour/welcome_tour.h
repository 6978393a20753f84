#pragma once
// The welcome tour: a pager over the steps that the signed-in member's permissions open, with Skip
// above it (on every page but the last), the page dots and the main button below ("Tiếp" / "Next",
// on the last page "Bắt đầu" / "Get started").
//
// From a window 720 px wide the content sits on a card ("tour-card", at most 520 px wide on the
// desktop and 460 otherwise) centred on the brand gradient ("tour-wide-backdrop"), and the page
// area is the window's height less 300, held between 280 and 420. Narrower, the content lies on the
// app's ground, at most 460 px wide, and the page area takes all the height left.

#include "platform/reactive/consumer.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QStackedLayout;
class QVBoxLayout;
class QPushButton;

namespace corvel {

class GradientButton;
class TourDots;
class TourPager;

class WelcomeTour final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideBreakpoint = 720;

  // onDone runs on Skip and on the last page's button.
  explicit WelcomeTour(std::function<void()> onDone, QWidget* parent = nullptr);
  ~WelcomeTour() override;

  // The height of the page area in the wide layout for a window of that height.
  static int widePageAreaHeight(int windowHeight);

  QStringList steps() const { return steps_; }
  int pageIndex() const { return pageIndex_; }
  bool isLastPage() const { return pageIndex_ >= steps_.size() - 1; }
  bool isWideLayout() const { return wide_; }

  TourPager* pager() const { return pager_; }
  TourDots* dots() const { return dots_; }
  QPushButton* skipButton() const { return skip_; }
  GradientButton* mainButton() const { return next_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Page;

  void updateView();
  void updateTexts();
  void updateControls();
  void applyLayout();
  void pressMain();
  void finish();
  void pageChanged(int index);

  std::function<void()> onDone_;
  QStackedLayout* stack_;
  QWidget* backdrop_;
  QWidget* card_;
  QWidget* narrow_;
  QHBoxLayout* narrowRow_;
  QWidget* content_;
  QVBoxLayout* contentColumn_;
  QPushButton* skip_;
  TourPager* pager_;
  TourDots* dots_;
  GradientButton* next_;
  QHash<QString, QPointer<Page>> pages_;
  QStringList steps_;
  int pageIndex_ = 0;
  int iconSize_ = 0;
  bool wide_ = false;
  bool layoutKnown_ = false;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
