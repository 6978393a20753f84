#pragma once
// The employee record on the profile: the hero card, the detail rows (two a line when wide) and
// "Edit contact details".

#include "app/features/account/employee_record.h"

#include <QWidget>
#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace corvel {

class NetworkImageLoader;
class ProfileHeroCard;
class ProfileInfoRow;
class SecondaryButton;

class EmployeeRecordView final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int editButtonHeight = 44;

  EmployeeRecordView(NetworkImageLoader* loader, QWidget* parent);

  // Updates the views in place.
  void setRecord(const EmployeeRecord& record, bool wide);
  const EmployeeRecord& record() const { return record_; }
  ProfileHeroCard* heroCard() const { return hero_; }

 private:
  void placeRows(bool wide);
  void editContactDetails();

  EmployeeRecord record_;
  std::optional<bool> placedWide_;
  QVBoxLayout* column_;
  ProfileHeroCard* hero_;
  QWidget* rowsArea_;
  QGridLayout* rows_;
  ProfileInfoRow* phone_;
  ProfileInfoRow* email_;
  ProfileInfoRow* nationalId_;
  ProfileInfoRow* address_;
  ProfileInfoRow* emergency_;
  SecondaryButton* edit_;
};

}  // namespace corvel
