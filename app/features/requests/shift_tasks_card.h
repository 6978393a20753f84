#pragma once
// The home page's card of today's shift tasks while the staff member is on shift: the count, the
// first three tasks (who is on those being done) and the way to the tasks page. It takes no room
// off shift, before the board has loaded and when today's shift has no task.

#include "platform/reactive/consumer.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace corvel {

class PlainLabel;

class ShiftTasksCard final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int shownTasks = 3;

  explicit ShiftTasksCard(QWidget* parent = nullptr);

  QString headingText() const;
  QStringList lineTexts() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();

  PlainLabel* heading_;
  QWidget* linesBox_;
  QVBoxLayout* linesColumn_;
  QStringList lines_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
