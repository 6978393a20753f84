#pragma once
// The welcome tour's horizontal pager: one page per width of the pager, side by side. A drag
// (mouse or touch) moves the pages with the pointer; on release the pager settles on the page
// nearest to where the pages were left, or on the next one in the drag's direction when the drag
// covered a fifth of a page. animateToPage slides to a page over 250 ms on the ease-out curve;
// with the view's animations disabled every move ends at once.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

namespace corvel {

class TourPager final : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds pageDuration{250};
  // The part of a page a drag must cover to turn the page.
  static constexpr qreal swipeFraction = 0.2;

  explicit TourPager(QWidget* parent = nullptr);

  // Takes the pages in, in their order; pages no longer listed are deleted. The current page is
  // kept where it still exists.
  void setPages(const QList<QWidget*>& pages);
  int count() const { return static_cast<int>(pages_.size()); }
  QWidget* page(int index) const { return pages_.value(index); }
  // The page nearest to the pages' position (the one that shows the most).
  int currentPage() const { return currentPage_; }
  // Where the pages are, in pages: 1.5 is halfway between the second and the third.
  qreal position() const { return position_; }
  const QVariantAnimation* animation() const { return animation_; }

  void animateToPage(int index);

 Q_SIGNALS:
  // The nearest page changed (during a drag or a slide as well).
  void pageChanged(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void watch(QObject* object);
  void setPosition(qreal position);
  void placePages();
  void settle(qreal target, std::chrono::milliseconds duration);

  QList<QPointer<QWidget>> pages_;
  qreal position_ = 0;
  int currentPage_ = 0;
  QVariantAnimation* animation_;
  bool pressed_ = false;
  bool dragging_ = false;
  qreal pressX_ = 0;
  qreal pressPosition_ = 0;
};

}  // namespace corvel
