/*
 * Builds a card from two watched values, the current staff and the next shifts, and lets a click
 * switch to the store of the first shift. updateView derives the rows, the target and the button
 * from those values, and runs again when the consumer calls back or the locale changes. The click
 * goes through switchToTarget to the runSwitch coroutine, which may outlive the widget and so
 * holds it weakly. Two flags block a second switch: one for this card's own click, one fed by the
 * session controller.
 */
#include "app/features/account/workplace_header.h"

#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/workplace_link.h"
#include "app/core/format/date_format.h"
#include "app/core/startup/app_clock.h"
#include "app/features/account/workplace_change_watch.h"
#include "app/features/shifts/next_shifts_provider.h"
#include "app/ui/app_fonts.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/text_link_button.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace corvel {
namespace {

namespace workplace_header_texts {
inline constexpr TextPair workingAt{"Đang làm tại ", "Working at "};
inline constexpr TextPair noUpcomingShifts{"Chưa có ca sắp tới", "No upcoming shifts"};
inline constexpr TextPair nextShift{"Ca tiếp theo: ", "Next shift: "};
inline constexpr TextPair inProgressUntil{" đang diễn ra · đến ", " in progress · until "};
inline constexpr TextPair atStore{" · ở ", " · at "};
inline constexpr TextPair today{" hôm nay", " today"};
inline constexpr TextPair tomorrow{" ngày mai", " tomorrow"};
inline constexpr TextPair switchTo{"Chuyển sang ", "Switch to "};
}  // namespace workplace_header_texts

const QColor rowMutedColor = QColor::fromRgb(palette::hintText);
const QColor rowStrongColor = QColor::fromRgb(palette::strongText);
constexpr int rowIconSize = 15;
constexpr int rowIconGap = 6;
constexpr int rowTextSize = 13;
constexpr int headerRowGap = 4;
constexpr int headerButtonGap = 8;

}  // namespace

// Days are counted between calendar dates, not in spans of 24 hours: at 23:50 a start at 00:10 the
// next day gives 1, so "00:10 tomorrow". A start before today gives a negative number and takes
// the date form.
QString nextShiftWhen(const AppLocalizations& l10n, const QDateTime& start, const QDateTime& now) {
  const qint64 days = now.date().daysTo(start.date());
  const QString clock = formatClock(start);
  if (days == 0) return clock + l10n.text(workplace_header_texts::today);
  if (days == 1) return clock + l10n.text(workplace_header_texts::tomorrow);
  return clock + QLatin1Char(' ') + start.toString(QStringLiteral("dd/MM"));
}

// Only the first shift is looked at, so the caller's order decides. A later shift at another store
// gives no target.
NextShiftLine nextShiftLine(const AppLocalizations& l10n, const QList<NextShift>& shifts, const QDateTime& now) {
  if (shifts.isEmpty()) return {l10n.text(workplace_header_texts::noUpcomingShifts), std::nullopt};
  const NextShift& shift = shifts.first();
  // Both branches are wrapped in QString because with QStringBuilder each concatenation has a type
  // of its own, and the conditional operator needs a common one.
  const QString text =
      shift.inProgress
          ? QString(shift.shiftName + l10n.text(workplace_header_texts::inProgressUntil) + formatClock(shift.endsAt))
          : QString(l10n.text(workplace_header_texts::nextShift) + shift.shiftName + QStringLiteral(" · ") +
                    nextShiftWhen(l10n, shift.startsAt, now));
  // The target is set just for a shift at another store, and its presence is what shows the
  // button. Such a line reads like "Next shift: Morning · 08:00 tomorrow · at Riverside"; at the
  // current store the last part is left out.
  if (shift.isCurrentWorkplace) return {text, std::nullopt};
  return {text + l10n.text(workplace_header_texts::atStore) + shift.storeName, shift};
}

// ---- the row ---------------------------------------------------------------------------------

WorkplaceSwitchRow::WorkplaceSwitchRow(const QString& icon, bool emphasised, const QString& key, QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)), text_(new ElidedLabel({}, this)) {
  setObjectName(key);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(rowIconGap);
  icon_->setPixmap(iconPixmap(icon, rowIconSize, rowMutedColor, devicePixelRatioF()));
  icon_->setContentsMargins(0, 1, 0, 0);  // 1 px below the text's top
  layout->addWidget(icon_, 0, Qt::AlignTop);
  text_->setObjectName(key + QStringLiteral("-text"));
  text_->setFont(appFont(rowTextSize, emphasised ? 600 : 400));
  text_->setColor(emphasised ? rowStrongColor : rowMutedColor);
  text_->setMaxLines(1);
  layout->addWidget(text_, 1, Qt::AlignTop);
}

void WorkplaceSwitchRow::setText(const QString& text) { text_->setText(text); }

QString WorkplaceSwitchRow::text() const { return text_->text(); }

// ---- the header ------------------------------------------------------------------------------

WorkplaceHeader::WorkplaceHeader(QWidget* parent)
    : QWidget(parent),
      layout_(new QVBoxLayout(this)),
      workplaceRow_(new WorkplaceSwitchRow(QStringLiteral("storefront"), true, QStringLiteral("dong-cho-lam"), this)),
      nextShiftRow_(new WorkplaceSwitchRow(QStringLiteral("schedule"), false, QStringLiteral("dong-ca-toi"), this)),
      switchButton_(new TextLinkButton({}, this)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("workplace-header"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(workplaceRow_, 0, Qt::AlignLeft);
  layout_->addWidget(nextShiftRow_, 0, Qt::AlignLeft);
  // This spacer is item 2 of the layout, and updateView finds it by that index. An item inserted
  // above it would break the lookup.
  layout_->addSpacing(headerButtonGap);
  layout_->addWidget(switchButton_, 0, Qt::AlignLeft);
  switchButton_->setObjectName(QStringLiteral("chuyen-sang-cho-lam-cua-ca"));
  switchButton_->setCursor(Qt::PointingHandCursor);
  connect(switchButton_, &QPushButton::clicked, this, &WorkplaceHeader::switchToTarget);
  // A switch started elsewhere (a notification's link) keeps the button disabled too.
  changeRunning_ = followWorkplaceChange(
      consumer_, this,
      [this](bool running) {
        changeRunning_ = running;
        updateButton();
      },
      changeWatch_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // Besides filling the card, this first call sets up the watches, since updateView reads its
  // values through the consumer.
  updateView();
}

// The callback captures this, and QObject would drop the connection only in its own destructor,
// after the members here are gone. Disconnecting an empty connection does nothing.
WorkplaceHeader::~WorkplaceHeader() { disconnect(changeWatch_); }

void WorkplaceHeader::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const CurrentStaff current = consumer_.watch(currentStaffProvider);
  // A store name of blanks only becomes empty here, which hides the workplace row.
  const QString storeName = current.staff ? current.staff->storeName.trimmed() : QString();
  currentStoreId_ = current.staff ? current.staff->storeId.value_or(QString()) : QString();
  workplaceRow_->setVisible(!storeName.isEmpty());
  workplaceRow_->setText(l10n.text(workplace_header_texts::workingAt) + storeName);

  const platform::AsyncValue<QList<NextShift>> shifts = consumer_.watch(nextShiftsProvider);
  // Cleared first, so that without a shift list there is no target left from an earlier pass and a
  // click has nothing to act on.
  target_.reset();
  if (shifts.hasValue()) {
    NextShiftLine line = nextShiftLine(l10n, shifts.value(), appClock());
    nextShiftRow_->setText(line.text);
    target_ = std::move(line.target);
  }
  nextShiftRow_->setVisible(shifts.hasValue());
  // The 4 px above the second row are a gap between rows, so they go when the first row is hidden.
  nextShiftRow_->setContentsMargins(0, storeName.isEmpty() ? 0 : headerRowGap, 0, 0);
  // A hidden button takes no space but the spacer would, so it shrinks from 8 px to 0 with it.
  layout_->itemAt(2)->spacerItem()->changeSize(0, target_ ? headerButtonGap : 0);
  if (target_) switchButton_->setText(l10n.text(workplace_header_texts::switchTo) + target_->storeName);
  switchButton_->setVisible(target_.has_value());
  updateButton();
  // A spacer that changes size does not tell its layout, which would go on using the old measure
  // without this.
  layout_->invalidate();
}

void WorkplaceHeader::updateButton() { switchButton_->setEnabled(!busy_ && !changeRunning_); }

void WorkplaceHeader::switchToTarget() {
  // Checked here as well as through the button's enabled state. busy_ is then set before the task
  // starts, so a second click finds it true.
  if (!target_ || busy_ || changeRunning_) return;
  busy_ = true;
  updateButton();
  const std::optional<QString> store =
      currentStoreId_.isEmpty() ? std::nullopt : std::optional<QString>(currentStoreId_);
  // The task gets its own copies of the store id and link, because updateView may replace target_
  // and currentStoreId_ while it waits.
  platform::spawn(runSwitch(QPointer<WorkplaceHeader>(this), store, workplaceLinkFor(target_->storeId)),
                  QStringLiteral("[auth] "));
}

QCoro::Task<> WorkplaceHeader::runSwitch(QPointer<WorkplaceHeader> header, std::optional<QString> storeId,
                                         QString location) {
  // The header is used unchecked only up to the first wait: a QCoro task starts running at the
  // call, while the card is still there. The shared pointers keep both services alive across the
  // wait.
  platform::ProviderContainer& container = header->consumer_.container();
  const std::shared_ptr<SessionController> controller = container.read(sessionControllerProvider);
  const std::shared_ptr<AuthApi> api = container.read(authApiProvider);
  std::optional<QString> target;
  try {
    target = co_await resolveWorkplaceLink(std::move(storeId), workplaceSwitchThrough(controller),
                                           workplacesLoaderThrough(api), std::move(location));
  } catch (const WorkplaceChangeRunning&) {
    // Another switch runs: nothing to show, and the header stays where it is.
  }
  // The card may have been destroyed during the wait; then there is no flag to clear and no
  // navigation.
  if (!header) co_return;
  header->busy_ = false;
  header->updateButton();
  // Empty when another switch was running, or when the link resolved to no place to go. The button
  // is already released by then.
  if (!target) co_return;
  if (platform::Router* router = platform::Router::of(header)) router->go(*target);
}

void WorkplaceHeader::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

}  // namespace corvel
