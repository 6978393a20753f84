/*
 * Picks the account deletion's wording by count and joins the translated pieces, with one shared
 * helper behind both public texts.
 */
#include "app/features/account/workplace_count_texts.h"

#include "app/features/account/deletion_texts.h"

namespace corvel {
namespace {

// Only 0 and 1 have a whole text of their own. Another count is put between two halves, so 3 gives
// before, "3", after. No spaces are added here, so the halves must carry them.
QString byCount(int count, const AppLocalizations& l10n, const TextPair& none, const TextPair& one,
                const TextPair& before, const TextPair& after) {
  if (count == 0) return l10n.text(none);
  if (count == 1) return l10n.text(one);
  return l10n.text(before) + QString::number(count) + l10n.text(after);
}

}  // namespace

QString workplaceCountBarText(int workplaceCount, const AppLocalizations& l10n) {
  return byCount(workplaceCount, l10n, deletion_texts::endsNoWorkplace, deletion_texts::endsOneWorkplace,
                 deletion_texts::endsAllBefore, deletion_texts::endsAllAfter);
}

QString deleteAccountConfirmBody(int workplaceCount, const AppLocalizations& l10n) {
  return byCount(workplaceCount, l10n, deletion_texts::deleteNoWorkplace, deletion_texts::deleteOneWorkplace,
                 deletion_texts::deleteAllBefore, deletion_texts::deleteAllAfter);
}

}  // namespace corvel
