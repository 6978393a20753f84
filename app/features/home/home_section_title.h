#pragma once
// A section title of the dashboard: 17 px, weight 800, 8 px in from the left.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/plain_label.h"

namespace corvel {

class HomeSectionTitle final : public PlainLabel {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's localization scope.
  HomeSectionTitle(TextPair text, QWidget* parent);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  TextPair text_;
};

}  // namespace corvel
