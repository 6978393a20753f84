#pragma once
// The prompt at the top of a page for a shift that the system closed because nobody clocked out:
// the first shift of the status's claim list, with the button that opens the claim dialog.
// Nothing, and no room taken, while there is none.

#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class PlainLabel;
class PrimaryButton;
class TintedPanel;

class ClockOutClaimBanner final : public QWidget {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's provider and localization scopes.
  explicit ClockOutClaimBanner(QWidget* parent = nullptr);

 private:
  void updateView();

  TintedPanel* panel_;
  PlainLabel* title_;
  PlainLabel* text_;
  PrimaryButton* open_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
