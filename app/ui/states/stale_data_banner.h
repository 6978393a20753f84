#pragma once
// The banner over data that may be out of date ("stale-banner"): a translucent amber strip with a
// warning icon, the message and a text button that runs the action.

#include <QWidget>
#include <functional>

class QLabel;

namespace corvel {

class PressableInkTile;

class StaleDataBanner : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb textColor = 0xFF936402;

  StaleDataBanner(const QString& message, std::function<void()> action, const QString& actionLabel,
                  QWidget* parent = nullptr);

  QLabel* messageLabel() const { return message_; }
  PressableInkTile* actionButton() const { return action_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* message_;
  PressableInkTile* action_;
};

}  // namespace corvel
