/*
 * Shows one employee record and starts the editing of its contact details. The constructor builds
 * the widgets once with labels but no values; setRecord then fills them and lets placeRows arrange
 * the grid. The record last set is kept, because the edit button needs it later.
 */
#include "app/features/account/employee_record_view.h"

#include "app/features/account/account_texts.h"
#include "app/features/account/edit_contact_details_dialog.h"
#include "app/features/account/mask_national_id.h"
#include "app/features/account/profile_hero_card.h"
#include "app/features/account/profile_info_row.h"
#include "app/ui/column.h"
#include "app/ui/secondary_button.h"
#include "platform/async/spawn.h"

#include <QGridLayout>

namespace corvel {
namespace {

constexpr int recordGapWide = 20;
constexpr int recordGap = 12;

}  // namespace

EmployeeRecordView::EmployeeRecordView(NetworkImageLoader* loader, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("employee-record-view"));
  const AppLocalizations& l10n = l10nOf(parent);
  column_ = makeColumn(this, recordGap);
  hero_ = new ProfileHeroCard(loader, this);
  column_->addWidget(hero_);
  rowsArea_ = new QWidget(this);
  rows_ = new QGridLayout(rowsArea_);
  rows_->setContentsMargins(0, 0, 0, 0);
  const auto row = [this](const char* key, const TextPair& label, const AppLocalizations& texts) {
    auto* view = new ProfileInfoRow(QString::fromLatin1(key), rowsArea_);
    view->setLabel(texts.text(label));
    return view;
  };
  phone_ = row("profile-row-phone", account_texts::phone, l10n);
  email_ = row("profile-row-email", account_texts::email, l10n);
  nationalId_ = row("profile-row-national-id", account_texts::nationalId, l10n);
  address_ = row("profile-row-address", account_texts::address, l10n);
  emergency_ = row("profile-row-emergency", account_texts::emergencyContact, l10n);
  column_->addWidget(rowsArea_);
  edit_ = new SecondaryButton(l10n.text(account_texts::editContact), this);
  edit_->setObjectName(QStringLiteral("profile-edit-contact"));
  edit_->setButtonHeight(editButtonHeight);
  edit_->setIconName(QStringLiteral("edit"));
  edit_->setSemanticLabel(l10n.text(account_texts::editContact));
  edit_->setOnPressed([this] { editContactDetails(); });
  column_->addWidget(edit_, 0, Qt::AlignLeft);
}

// Can be called again with a new record or width: the same widgets are refilled, and the grid is
// rebuilt only when the width mode changed.
void EmployeeRecordView::setRecord(const EmployeeRecord& record, bool wide) {
  record_ = record;
  hero_->setRecord(record, wide);
  phone_->setValue(record.phone);
  email_->setValue(record.email);
  // Only the row gets the masked number; record_ keeps the full one, and that is what the edit
  // dialog receives.
  nationalId_->setValue(maskNationalId(record.nationalId));
  address_->setValue(record.address);
  emergency_->setValue(emergencyContactText(record.emergencyName, record.emergencyPhone));
  column_->setSpacing(wide ? recordGapWide : recordGap);
  placeRows(wide);
}

void EmployeeRecordView::placeRows(bool wide) {
  // placedWide_ starts empty and an empty optional equals neither true nor false, so the first
  // call does place the rows.
  if (placedWide_ == wide) return;
  placedWide_ = wide;
  const QList<ProfileInfoRow*> all{phone_, email_, nationalId_, address_, emergency_};
  // Takes the rows out of the grid only; they stay children of rowsArea_ and can be added again at
  // their new cells.
  for (ProfileInfoRow* view : all) rows_->removeWidget(view);
  rows_->setHorizontalSpacing(recordGapWide);
  rows_->setVerticalSpacing(wide ? recordGapWide : recordGap);
  for (int i = 0; i < all.size(); ++i) {
    if (wide) {
      // Fills left to right, two a line: emergency_ has i = 4 and lands in row 2, column 0, alone
      // on its line.
      rows_->addWidget(all[i], i / 2, i % 2);
    } else {
      rows_->addWidget(all[i], i, 0);
    }
  }
  rows_->setColumnStretch(0, 1);
  // The stretch has to go back to 0 when narrow, or the now empty second column would still take
  // half the width.
  rows_->setColumnStretch(1, wide ? 1 : 0);
}

void EmployeeRecordView::editContactDetails() {
  platform::spawn(openEditContactDetails(this, record_), QStringLiteral("[ho-so] "));
}

}  // namespace corvel
