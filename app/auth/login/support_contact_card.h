#pragma once
// The card with the service's support contacts, under a locked account's message. The support
// contacts are not loaded yet: the view keeps its place and shows nothing.

#include <QWidget>

namespace corvel {

class SupportContactCard final : public QWidget {
  Q_OBJECT
 public:
  explicit SupportContactCard(QWidget* parent = nullptr);
};

}  // namespace corvel
