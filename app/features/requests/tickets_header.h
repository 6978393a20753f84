#pragma once
// The head of the requests page: the title, on wide windows the line under it, and on the right
// the refresh of every data group and the button that sends a new request.

#include <QWidget>
#include <functional>

namespace corvel {

class PlainLabel;

class TicketsHeader final : public QWidget {
  Q_OBJECT
 public:
  TicketsHeader(std::function<void()> refresh, std::function<void()> newRequest, QWidget* parent);

  // The line under the title shows from 600 px of window width.
  void setWide(bool wide);

 private:
  PlainLabel* subtitle_;
};

}  // namespace corvel
