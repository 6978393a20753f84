#pragma once
// The requests while they load: a 220 px tall box with the brand's 26 px spinner in its middle.

#include <QWidget>

namespace corvel {

class TicketsLoadingView final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int boxHeight = 220;
  static constexpr int spinnerSize = 26;

  explicit TicketsLoadingView(QWidget* parent);
};

}  // namespace corvel
