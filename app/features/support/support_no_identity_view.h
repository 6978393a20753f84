#pragma once
// In place of the conversation when the account has no identity profile: a support-agent icon,
// why the chat cannot be used, and the support team's contact card.

#include <QScrollArea>

namespace corvel {

class PlainLabel;

class SupportNoIdentityView final : public QScrollArea {
  Q_OBJECT
 public:
  explicit SupportNoIdentityView(QWidget* parent);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  PlainLabel* text_;
};

}  // namespace corvel
