#pragma once
// What a deletion request at the store does and what it keeps: a heading over four cards.

#include <QWidget>

namespace corvel {

class DeletionRequestInfo final : public QWidget {
  Q_OBJECT
 public:
  explicit DeletionRequestInfo(QWidget* parent);
};

}  // namespace corvel
