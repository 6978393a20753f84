#pragma once
// The chat's top row: "Back" with its arrow, the title on one line (24 px on a desktop-wide
// window, else 20) and "Refresh" with its icon, disabled while the chat loads.

#include <QWidget>
#include <functional>

namespace corvel {

class ElidedLabel;
class SecondaryButton;

// A button drawn as text with an icon before it, on no fill of its own.
SecondaryButton* makeSupportTextButton(const QString& icon, QWidget* parent);

class SupportChatHeader final : public QWidget {
  Q_OBJECT
 public:
  SupportChatHeader(std::function<void()> onBack, std::function<void()> onRefresh, QWidget* parent);

  void setDesktop(bool desktop);
  void setRefreshEnabled(bool enabled);
  SecondaryButton* backButton() const { return back_; }
  SecondaryButton* refreshButton() const { return refresh_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  SecondaryButton* back_;
  ElidedLabel* title_;
  SecondaryButton* refresh_;
};

}  // namespace corvel
