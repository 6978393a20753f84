#pragma once
// A screen's header: the title taking the width and the refresh button for every data group.

#include <QWidget>

namespace corvel {

class RefreshButton;

class ScreenHeader : public QWidget {
  Q_OBJECT
 public:
  explicit ScreenHeader(QWidget* title, QWidget* parent = nullptr);
  QWidget* title() const { return title_; }
  RefreshButton* refreshButton() const { return refresh_; }

 private:
  QWidget* title_;
  RefreshButton* refresh_;
};

}  // namespace corvel
