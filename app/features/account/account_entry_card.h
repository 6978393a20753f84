#pragma once
// An entry of the profile's security part: a full-width button with a caption below it.

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class PlainLabel;
class SecondaryButton;

class AccountEntryCard : public QWidget {
  Q_OBJECT
 public:
  // `buttonKey` names the button; a destructive entry draws it in the danger tone.
  AccountEntryCard(const QString& key, const QString& buttonKey, const QString& label, const QString& caption,
                   bool destructive, int buttonHeight, std::function<void()> action, QWidget* parent);

  SecondaryButton* button() const { return button_; }
  QString captionText() const;

 private:
  SecondaryButton* button_;
  PlainLabel* caption_;
};

}  // namespace corvel
