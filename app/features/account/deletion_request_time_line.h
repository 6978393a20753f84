#pragma once
// One time of a deletion request: "Sent: 03/02/2026 09:15". Hidden while the time is empty or
// does not parse.

#include "app/ui/plain_label.h"

namespace corvel {

class DeletionRequestTimeLine final : public PlainLabel {
  Q_OBJECT
 public:
  DeletionRequestTimeLine(QString label, QWidget* parent);

  void setTime(const QString& isoTime);
  // Whether the line has a time to show.
  bool hasTime() const { return hasTime_; }

 private:
  QString label_;
  bool hasTime_ = false;
};

}  // namespace corvel
