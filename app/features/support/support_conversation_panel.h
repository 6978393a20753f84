#pragma once
// What holds the conversation (banner, messages, the bar at the bottom): on a wide window a white
// panel with a light border and rounded corners ("support-conversation-panel"), else nothing of
// its own on the page's ground.

#include <QWidget>

namespace corvel {

class SupportConversationPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal cornerRadius = 16;

  explicit SupportConversationPanel(QWidget* parent);

  void setWide(bool wide);
  bool isWide() const { return wide_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool wide_ = false;
};

}  // namespace corvel
