/*
 * Builds a static column from a small table: a heading, then one notice card for each row. The
 * texts are looked up once, during construction, and nothing is updated afterwards.
 */
#include "app/features/account/deletion_request_info.h"

#include "app/features/account/delete_account_notice.h"
#include "app/features/account/deletion_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

namespace corvel {
namespace {

constexpr int infoGap = 10;

}  // namespace

DeletionRequestInfo::DeletionRequestInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("deletion-request-info"));
  const AppLocalizations& l10n = l10nOf(parent);
  QVBoxLayout* column = makeColumn(this, infoGap);
  auto* heading = new PlainLabel(l10n.text(deletion_texts::infoHeading), appFont(17, 700), palette::text, this);
  heading->setObjectName(QStringLiteral("deletion-request-info-heading"));
  column->addWidget(heading);
  // Each row pairs an icon name with a title and a body that are still unresolved text pairs; the
  // loop below picks the wording through l10n. The order of the rows is the order on screen, so a
  // new card needs just another row here.
  const struct {
    const char* icon;
    TextPair title;
    TextPair body;
  } cards[] = {
      {"lock", deletion_texts::infoJobTitle, deletion_texts::infoJobBody},
      {"person", deletion_texts::infoHrTitle, deletion_texts::infoHrBody},
      {"receipt", deletion_texts::infoBooksTitle, deletion_texts::infoBooksBody},
      {"warning", deletion_texts::infoPayslipsTitle, deletion_texts::infoPayslipsBody},
  };
  for (const auto& card : cards) {
    column->addWidget(
        new DeleteAccountNotice(QString::fromLatin1(card.icon), l10n.text(card.title), l10n.text(card.body), this));
  }
}

}  // namespace corvel
