/*
 * Lays out the avatar, name, subtitle and chips of one employee record. The constructor makes an
 * empty frame, and setRecord fills it and can be called again for a new record or width. The
 * avatar and the chips are rebuilt when a key made from their inputs changes, while the texts are
 * simply set again. rebuildChips also decides where the chips go: under the name, or at the end of
 * the row when wide.
 */
#include "app/features/account/profile_hero_card.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/employment_status_chip.h"
#include "app/features/account/my_avatar_hero.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/tiles/avatar_circle.h"

#include <QHBoxLayout>
#include <QStringList>
#include <optional>

namespace corvel {
namespace {

constexpr int heroCardPadding = 20;
constexpr int heroAvatarGap = 16;
constexpr int heroChipGap = 8;

}  // namespace

QString profileHeroSubtitle(const EmployeeRecord& record, const AppLocalizations& l10n) {
  QStringList parts;
  if (!record.positionName.isEmpty()) parts << record.positionName;
  const std::optional<QDateTime> hired =
      record.hireDate.isEmpty() ? std::nullopt : tryParseDateTime(record.hireDate);
  // The date is added with no separator, so any space before it must be part of the joined text. A
  // hire date in May 2023 adds "05/2023"; MM has to stay upper case, since mm means minutes in Qt
  // formats.
  if (hired) parts << l10n.text(account_texts::joined) + hired->toString(QStringLiteral("MM/yyyy"));
  return parts.join(QStringLiteral(" · "));
}

// loader is kept as a plain pointer that the card never deletes, so it must still be valid
// whenever setRecord builds an avatar.
ProfileHeroCard::ProfileHeroCard(NetworkImageLoader* loader, QWidget* parent)
    : SurfaceCard(new QWidget, heroCardPadding, parent), loader_(loader) {
  setObjectName(QStringLiteral("profile-hero-card"));
  QWidget* inner = child();
  row_ = new QHBoxLayout(inner);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(heroAvatarGap);
  hero_ = new MyAvatarHero(nullptr, inner);
  row_->addWidget(hero_, 0, Qt::AlignTop);
  texts_ = makeColumn(nullptr, 4);
  name_ = new ElidedLabel({}, inner);
  name_->setObjectName(QStringLiteral("profile-hero-name"));
  name_->setFont(appFont(19, 700));
  name_->setColor(QColor::fromRgb(palette::text));
  name_->setMaxLines(1);
  subtitle_ = new PlainLabel({}, appFont(14), palette::mutedText, inner);
  subtitle_->setObjectName(QStringLiteral("profile-hero-subtitle"));
  subtitle_->setWordWrap(true);
  texts_->addWidget(name_);
  texts_->addWidget(subtitle_);
  row_->addLayout(texts_, 1);
}

void ProfileHeroCard::setRecord(const EmployeeRecord& record, bool wide) {
  // wide belongs to the key because it sets the avatar's size, 56 or 52; the same person at
  // another width needs a new avatar. The key ends in 1 for wide and 0 for narrow.
  const QString avatarKey =
      record.fullName + QLatin1Char('|') + record.photoUrl + QLatin1Char('|') + QString::number(wide);
  if (avatarKey != avatarKey_) {
    avatarKey_ = avatarKey;
    auto* avatar = new AvatarCircle(record.fullName, record.photoUrl, wide ? wideAvatarSize : avatarSize, loader_);
    avatar->setAccessibleName(record.fullName);
    hero_->setAvatar(avatar);
  }
  name_->setText(record.fullName);
  setAccessibleName(record.fullName);
  const QString subtitle = profileHeroSubtitle(record, l10nOf(this));
  subtitle_->setText(subtitle);
  subtitle_->setVisible(!subtitle.isEmpty());
  rebuildChips(record, wide);
}

void ProfileHeroCard::rebuildChips(const EmployeeRecord& record, bool wide) {
  // An active employee gets no status chip; any other non-empty status does.
  const bool showStatus = !record.status.isEmpty() && record.status != QLatin1String("ACTIVE");
  // The key holds the status only when it is shown. A narrow card with code E12 and status ACTIVE
  // gives "E12||0|" and then the locale name, which is included because the status chip is built
  // from the localizations.
  const QString key = record.employeeCode + QLatin1Char('|') + (showStatus ? record.status : QString()) +
                      QLatin1Char('|') + QString::number(wide) + QLatin1Char('|') + l10nOf(this).localeName();
  // With no chips on the card chips_ is null, so the call goes on even for an equal key and
  // returns at the emptiness test below.
  if (key == chipsKey_ && chips_) return;
  chipsKey_ = key;
  if (chips_) chips_->deleteLater();
  // Cleared before that test, so a record without chips leaves no pointer to the widget about to
  // be deleted.
  chips_ = nullptr;
  if (record.employeeCode.isEmpty() && !showStatus) return;
  QWidget* inner = child();
  chips_ = new QWidget(inner);
  chips_->setObjectName(QStringLiteral("profile-hero-chips"));
  auto* flow = new FlowLayout(chips_, heroChipGap, heroChipGap);
  flow->setContentsMargins(0, 0, 0, 0);
  if (!record.employeeCode.isEmpty()) {
    auto* code = new StatusChip(record.employeeCode, ChipTone::primary, {}, false, chips_);
    code->setObjectName(QStringLiteral("profile-code-chip"));
    flow->addWidget(code);
  }
  if (showStatus) flow->addWidget(employmentStatusChip(record.status, l10nOf(this), chips_));
  // When wide, the chips share the row with the name, so their width is capped at 220 to leave the
  // texts room.
  if (wide) {
    chips_->setMaximumWidth(wideChipsWidth);
    row_->addWidget(chips_, 0, Qt::AlignRight | Qt::AlignTop);
  } else {
    texts_->addWidget(chips_);
  }
  chips_->show();
}

QString ProfileHeroCard::nameText() const { return name_->text(); }
// isVisibleTo(this) ignores whether the card itself is on screen, so a subtitle that setRecord
// left visible is returned even before the card is shown.
QString ProfileHeroCard::subtitleText() const { return subtitle_->isVisibleTo(this) ? subtitle_->text() : QString(); }

QStringList ProfileHeroCard::chipLabels() const {
  QStringList labels;
  if (!chips_) return labels;
  // The code chip is created before the status chip, which gives the order of the labels.
  for (const StatusChip* chip : chips_->findChildren<StatusChip*>()) labels << chip->label();
  return labels;
}

}  // namespace corvel
