/*
 * Builds the button and its caption once in the constructor and stacks them in a column. Both are
 * children of the card, so Qt deletes them with it, and the raw pointers kept here own nothing.
 */
#include "app/features/account/account_entry_card.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"

namespace corvel {
namespace {

constexpr int entryCaptionGap = 6;

}  // namespace

AccountEntryCard::AccountEntryCard(const QString& key, const QString& buttonKey, const QString& label,
                                   const QString& caption, bool destructive, int buttonHeight,
                                   std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
  setObjectName(key);
  auto* column = makeColumn(this, entryCaptionGap);
  button_ = new SecondaryButton(label, this);
  button_->setObjectName(buttonKey);
  button_->setButtonHeight(buttonHeight);
  button_->setSemanticLabel(label);
  // Only a destructive entry overrides the colours; any other keeps the button's own defaults.
  if (destructive) {
    button_->setForeground(QColor::fromRgb(palette::dangerText));
    button_->setBorderColor(QColor::fromRgb(palette::danger));
  }
  button_->setOnPressed(std::move(action));
  caption_ = new PlainLabel(caption, appFont(12), palette::mutedText, this);
  // The caption's name derives from the card's key: "privacy" gives "privacy-caption". Renaming a
  // key therefore renames the caption for whoever looks it up.
  caption_->setObjectName(key + QStringLiteral("-caption"));
  caption_->setWordWrap(true);
  column->addWidget(button_);
  column->addWidget(caption_);
}

QString AccountEntryCard::captionText() const { return caption_->text(); }

}  // namespace corvel
