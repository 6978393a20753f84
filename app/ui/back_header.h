#pragma once
// The header of a screen that is laid over the others: a back arrow (44 px, named "Back" for
// every reader) and the title. The arrow pops the screen, or goes to `fallback` when the screen
// was opened with nothing below it (Router::popOr). A screen adds its own pieces after the title
// through row().

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace corvel {

class BackHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int titleSize = 19;

  // `backKey` is the element key of the back button. Build it inside the app's text scope.
  BackHeader(const QString& backKey, const QString& fallback, QWidget* parent);

  void setTitle(const QString& title);
  QString title() const;
  QLabel* titleLabel() const { return title_; }
  QToolButton* backButton() const { return back_; }
  QHBoxLayout* row() const { return row_; }

 private:
  QHBoxLayout* row_;
  QToolButton* back_;
  QLabel* title_;
};

// Leaves the screen of `page` as its back arrow does: pops it, or goes to `fallback`.
void leaveScreen(QWidget* page, const QString& fallback);

}  // namespace corvel
