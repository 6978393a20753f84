#pragma once
// A note with one button under it, in place of the composer (the closed-session and the
// past-session bars).

#include "app/core/l10n/app_localizations.h"

#include <QWidget>
#include <functional>

namespace corvel {

class PillButton;
class PlainLabel;

class SupportActionBar : public QWidget {
  Q_OBJECT
 public:
  PillButton* button() const { return button_; }

 protected:
  // Takes the button; its key is buttonKey.
  SupportActionBar(const TextPair& note, const TextPair& label, PillButton* button, const QString& buttonKey,
                   std::function<void()> onPressed, QWidget* parent);
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  TextPair note_;
  TextPair label_;
  PlainLabel* text_;
  PillButton* button_;
};

}  // namespace corvel
