#pragma once
// The welcome tour over the routed pages. The tour shows, filling the whole area, when a staff
// member is signed in, has a store and a permission set that is not empty, and the seen flag has
// loaded as false; while the flag loads or when its load failed, the pages show alone. Skip and
// the last page's button mark the tour seen. Each showing makes the tour anew, so a replay starts
// at the first page.

#include "platform/reactive/consumer.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace corvel {

class WelcomeTour;

class WelcomeTourGate final : public QWidget {
  Q_OBJECT
 public:
  // Takes `child` in (it may be null). The gate may be made outside its provider scope and put in
  // it later: it looks at the providers once it is there.
  explicit WelcomeTourGate(QWidget* child, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  // The tour while it shows; null otherwise.
  WelcomeTour* tour() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void updateView();

  QWidget* child_;
  QStackedLayout* stack_;
  QPointer<WelcomeTour> tour_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
