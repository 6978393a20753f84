/*
 * Fills a pressable tile with the signed-in staff member's avatar, name, subtitle and shift pill,
 * and paints the card behind them. The constructor builds the lasting widgets and then calls
 * updateView, which the consumer runs again when a watched provider changes. updateView rewrites
 * the texts in place, but swaps the avatar and the pill for new widgets when the key, state or
 * label kept for them no longer matches.
 */
#include "app/features/account/profile_header.h"

#include "app/auth/session_state.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/my_avatar_hero.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/images/network_image_loader_provider.h"
#include "app/ui/palette.h"
#include "app/ui/tiles/avatar_circle.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStringList>

namespace corvel {
namespace {

constexpr int headerPadding = 16;
constexpr int headerGap = 14;

}  // namespace

QString profileHeaderSubtitle(const QString& positionName, const QString& storeName) {
  QStringList parts;
  if (!positionName.isEmpty()) parts << positionName;
  if (!storeName.isEmpty()) parts << storeName;
  return parts.join(QStringLiteral(" · "));
}

ProfileHeader::ProfileHeader(QWidget* parent) : PressableInkTile(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("profile-header"));
  auto* content = new QWidget;
  row_ = new QHBoxLayout(content);
  row_->setContentsMargins(headerPadding, headerPadding, headerPadding, headerPadding);
  row_->setSpacing(headerGap);
  hero_ = new MyAvatarHero(nullptr, content);
  row_->addWidget(hero_, 0, Qt::AlignVCenter);
  QVBoxLayout* texts = makeColumn(nullptr, 2);
  name_ = new ElidedLabel({}, content);
  name_->setObjectName(QStringLiteral("profile-header-name"));
  name_->setFont(appFont(17, 700));
  name_->setColor(QColor::fromRgb(palette::text));
  name_->setMaxLines(1);
  subtitle_ = new ElidedLabel({}, content);
  subtitle_->setObjectName(QStringLiteral("profile-header-subtitle"));
  subtitle_->setFont(appFont(13.5));
  subtitle_->setColor(QColor::fromRgb(palette::mutedText));
  subtitle_->setMaxLines(1);
  texts->addWidget(name_);
  texts->addWidget(subtitle_);
  row_->addLayout(texts, 1);
  setContent(content);
  // Presses must reach the tile itself, not its contents. This loop covers the children that exist
  // now; the avatar and the pill are made later in updateView and get the same attribute there.
  for (QWidget* child : content->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  setMouseCursor(Qt::PointingHandCursor);
  setOnPressed([this] {
    if (platform::Router* router = platform::Router::of(this)) router->go(QString::fromLatin1(location));
  });
  // Runs last because updateView writes to name_, subtitle_, hero_ and row_, which must exist by
  // then.
  updateView();
}

QString ProfileHeader::nameText() const { return name_->text(); }

QString ProfileHeader::subtitleText() const { return subtitle_->text(); }

// isHidden reflects the label's own hidden state, set by updateView, so the answer holds even
// while the header is not on screen; isVisible would not.
bool ProfileHeader::subtitleShown() const { return !subtitle_->isHidden(); }

QString ProfileHeader::pillText() const { return pill_ ? pill_->label() : QString(); }

void ProfileHeader::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const CurrentStaff current = consumer_.watch(currentStaffProvider);
  const platform::AsyncValue<std::optional<EmployeeRecord>> record = consumer_.watch(employeeRecordProvider);
  const platform::AsyncValue<AttendanceStatus> attendance = consumer_.watch(attendanceStatusProvider);

  const QString name = current.staff ? current.staff->fullName : QString();
  // held stays null while the record has no value or holds an empty optional; photo and position
  // are then empty, while the name and the store still come from the session.
  const EmployeeRecord* held = record.hasValue() && record.value() ? &*record.value() : nullptr;
  const QString photo = held ? held->photoUrl : QString();
  const QString avatarKey = name + QLatin1Char('|') + photo;
  // The key is at least "|", so it differs from the initial empty avatarKey_ and the first call
  // builds an avatar even with no name and no photo. Later calls keep the avatar until either part
  // changes.
  if (avatarKey != avatarKey_) {
    avatarKey_ = avatarKey;
    auto* avatar = new AvatarCircle(name, photo, avatarSize, consumer_.read(networkImageLoaderProvider).get(), nullptr);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    hero_->setAvatar(avatar);
  }
  name_->setText(name);
  const QString subtitle = profileHeaderSubtitle(held ? held->positionName : QString(),
                                                 current.staff ? current.staff->storeName : QString());
  subtitle_->setText(subtitle);
  subtitle_->setVisible(!subtitle.isEmpty());

  // Without an attendance value the pill shows the off-shift label.
  const bool onShift = attendance.hasValue() && attendance.value().onShift;
  const QString pillLabel = l10n.text(onShift ? account_texts::onShift : account_texts::offShift);
  // The state decides the tone and the label follows the language, so a change in either needs a
  // new pill. onShift_ must therefore keep the old state until this test is done.
  if (!pill_ || onShift != onShift_ || pill_->label() != pillLabel) {
    if (pill_) {
      row_->removeWidget(pill_);
      pill_->deleteLater();
    }
    pill_ = new StatusChip(pillLabel, onShift ? ChipTone::success : ChipTone::neutral, {}, false, content());
    pill_->setObjectName(QStringLiteral("profile-header-pill"));
    pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->addWidget(pill_, 0, Qt::AlignVCenter);
    pill_->show();
  }
  onShift_ = onShift;
  QStringList spoken;
  // Empty parts are skipped so the spoken label has no stray commas: with no subtitle it is just
  // the name, a comma and the pill's text.
  for (const QString& part : {name, subtitle, pillLabel}) {
    if (!part.isEmpty()) spoken << part;
  }
  setSemanticLabel(spoken.join(QStringLiteral(", ")));
}

void ProfileHeader::changeEvent(QEvent* event) {
  PressableInkTile::changeEvent(event);
  // The language is not a watched provider, so a change of it has to ask for the update itself.
  if (event->type() == QEvent::LocaleChange) consumer_.scheduleUpdate();
}

void ProfileHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool hovered = states().testFlag(InteractionState::hovered);
  painter.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  painter.setBrush(QColor::fromRgb(hovered ? palette::surfaceMuted : palette::surface));
  // A 1 px pen is centred on its path, so the half-pixel inset keeps the border inside the widget:
  // at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

}  // namespace corvel
