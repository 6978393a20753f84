#pragma once
// A message in place of a ratings section (why it is empty, or what failed) on a white card as wide
// as its column, with an optional button under it.

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class PlainLabel;

class RatingsMessageCard final : public QWidget {
  Q_OBJECT
 public:
  // The button shows only with both a label and an action.
  RatingsMessageCard(const QString& message, const QString& actionLabel, std::function<void()> action, QWidget* parent);
  QString message() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* message_;
};

}  // namespace corvel
