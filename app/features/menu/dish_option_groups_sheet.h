#pragma once
// The pick of an option group to attach to a dish: the subtitle, then one card per group offered
// (its name and a chevron); a tap on a card closes the sheet with that group, "Close" closes it
// with none. Wide, a dialog at most 440 wide with "Close" as its action; narrow, the body of a
// bottom sheet with a larger title and a full-width "Close" 48 px high.

#include "app/features/menu/option_group.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QList>
#include <QPointer>

namespace corvel {

class KeyedList;
class MenuCard;
class ModalRoute;
class SecondaryButton;

class DishOptionGroupsSheet final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 440;
  static constexpr int narrowCloseHeight = 48;

  DishOptionGroupsSheet(ModalRoute* route, bool wide, const QString& title, const QString& subtitle,
                        QList<OptionGroup> groups, QWidget* parent = nullptr);

  bool isWideForm() const { return wide_; }
  KeyedList* cards() const { return cards_; }
  MenuCard* cardFor(const QString& groupId) const;
  SecondaryButton* closeButton() const { return close_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<ModalRoute> route_;
  bool wide_;
  QList<OptionGroup> groups_;
  KeyedList* cards_;
  SecondaryButton* close_;
};

}  // namespace corvel
