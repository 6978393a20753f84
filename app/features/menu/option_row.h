#pragma once
// One option inside the group editor, in a rounded bordered box: its name (dimmed when the option
// is not "ACTIVE"), the recipe mark, its extra price ("—" for none, else "+" and the amount), its
// on/off switch, sent at once, and the pencil that edits it. The recipe mark follows the option's
// recipe when the container already holds it (a consumption sheet was opened this session), else
// the option's own "has recipe" flag; it is read again after the editor has closed.

#include "app/features/menu/option_group.h"
#include "platform/reactive/consumer.h"

#include <QWidget>

namespace corvel {

class ElidedLabel;
class IconView;
class MenuSwitch;
class PlainLabel;
class MenuIconButton;

class OptionRow final : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal dimmedOpacity = 0.45;

  OptionRow(QString groupId, const MenuOption& option, QWidget* parent = nullptr);

  void setOption(const MenuOption& option);
  const MenuOption& option() const { return option_; }
  const QString& groupId() const { return groupId_; }
  bool showsRecipeMark() const;
  // Puts the switch back on the option's loaded status (after a failed toggle).
  void showLoadedStatus();
  // Reads the recipe mark again.
  void updateView();

  ElidedLabel* nameLabel() const { return name_; }
  IconView* recipeMark() const { return recipeMark_; }
  PlainLabel* priceLabel() const { return price_; }
  MenuSwitch* statusSwitch() const { return switch_; }
  MenuIconButton* editButton() const { return edit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void toggle();
  void edit();

  QString groupId_;
  MenuOption option_;
  ElidedLabel* name_;
  IconView* recipeMark_;
  PlainLabel* price_;
  MenuSwitch* switch_;
  MenuIconButton* edit_;
  platform::Consumer consumer_;  // last: destroyed first
};

// The extra price as a row shows it: "—" for 0, else "+" and formatMoney of the whole amount
// (a negative amount, which only the service can hold, shows as "-" and its amount).
QString optionPriceText(const MenuOption& option);

}  // namespace corvel
