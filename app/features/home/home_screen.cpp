/*
 * Assembles the dashboard from widgets that are created once and then arranged for the page's
 * width. Data and layout take separate paths: updateView() passes the staff member's name to the
 * two headers, while applyLayout() checks the width on each resize and calls arrange() only when
 * the layout has to change. The other cards get no values from here. A pull on the scroll area
 * runs awaitAttendanceOf(), which finds the provider container through the page and waits for the
 * attendance status.
 */
#include "app/features/home/home_screen.h"

#include "app/auth/session_state.h"
#include "app/features/account/workplace_header.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_out_claim_banner.h"
#include "app/features/attendance/shift_status_card.h"
#include "app/features/home/home_colors.h"
#include "app/features/home/home_date_line.h"
#include "app/features/home/home_greeting_header.h"
#include "app/features/home/home_role_tiles.h"
#include "app/features/home/home_section_title.h"
#include "app/features/home/home_texts.h"
#include "app/features/home/home_today_stats.h"
#include "app/features/requests/shift_tasks_card.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/form_factor.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/screen_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace corvel {

QCoro::Task<void> awaitAttendanceStatusReload(QPointer<platform::ProviderContainer> container) {
  if (!container) co_return;
  // Only the end of the load matters here; the status itself reaches the widgets through their
  // providers.
  QCoro::Task<AttendanceStatus> reload = container->future(attendanceStatusProvider);
  (void)co_await std::move(reload);
}

namespace {

// The page is held weakly: if it is gone when the pull starts this step, the container is null and
// the wait ends at once.
QCoro::Task<void> awaitAttendanceOf(QPointer<QWidget> view) {
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  QCoro::Task<void> reload = awaitAttendanceStatusReload(container);
  co_await std::move(reload);
}

}  // namespace

HomeScreen::HomeScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("home-screen"));
  // Qt does not clear the background of an opaque widget, so paintEvent() has to fill the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("home-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("home-content"));
  // setWidget() turns on the content's background fill, so it can be switched off only after this
  // call.
  scroll_->setWidget(content_);
  // The page paints the ground; the scroll area would fill the content with the window colour.
  content_->setAutoFillBackground(false);
  QPointer<QWidget> self(this);
  refreshable_ = new RefreshableScroll(
      scroll_, [self] { return awaitAttendanceOf(self); }, this);
  makeColumn(this)->addWidget(refreshable_);

  const AppLocalizations& l10n = l10nOf(this);
  greeting_ = new HomeGreetingHeader({}, content_);
  wideTitle_ = new ElidedLabel(l10n.text(home_texts::wideTitle), content_);
  wideTitle_->setObjectName(QStringLiteral("home-wide-title"));
  wideTitle_->setFont(appFont(26, 800));
  wideTitle_->setColor(QColor::fromRgb(homeColors.ink));
  screenHeader_ = new ScreenHeader(wideTitle_, content_);
  dateLine_ = new HomeDateLine(content_);
  workplace_ = new WorkplaceHeader(content_);
  claimBanner_ = new ClockOutClaimBanner(content_);
  statusCard_ = new ShiftStatusCard(content_);
  tasksCard_ = new ShiftTasksCard(content_);
  tilesTitle_ = new HomeSectionTitle(home_texts::workInShift, content_);
  tilesTitle_->setObjectName(QStringLiteral("home-title-work"));
  tiles_ = new HomeRoleTiles(content_);
  todayTitle_ = new HomeSectionTitle(home_texts::today, content_);
  todayTitle_->setObjectName(QStringLiteral("home-title-today"));
  stats_ = new HomeTodayStats(content_);

  // Arranges first, so that the widgets stand in a layout before the name and title are filled in.
  applyLayout();
  updateView();
}

HomeScreen::~HomeScreen() = default;

void HomeScreen::updateView() {
  const CurrentStaff current = consumer_.watch(currentStaffProvider);
  // Without a staff member the name is empty, and the wide title shows its fixed words alone.
  const QString name = current.staff ? current.staff->fullName : QString();
  greeting_->setName(name);
  wideTitle_->setText(l10nOf(this).text(home_texts::wideTitle) + name);
}

void HomeScreen::applyLayout() {
  const bool wide = width() >= wideFrom;
  // wide_ starts as false, so without arranged_ a narrow page would look already arranged and
  // never get its first layout. Afterwards only crossing the limit counts: 1023 px is narrow, 1024
  // px is wide.
  if (arranged_ && wide == wide_) return;
  arranged_ = true;
  wide_ = wide;
  arrange();
}

// Puts the page's widgets into the layout of the current width. The widgets stay; only the
// layouts around them are made anew.
void HomeScreen::arrange() {
  // A widget takes no second layout while it has one, so the old column must go first. Deleting it
  // also deletes the layouts nested in it, but not the widgets, which belong to content_. On the
  // first pass it is null and the delete does nothing.
  delete column_;
  const int side = wide_ ? 32 : 16;
  const int top = wide_ ? 24 : 12;
  column_ = makeColumn(content_, 0, QMargins(side, top, side, bottomBarInset(this) + 16));
  // Each layout leaves out some widgets. Those stay children of content_, so they must be hidden
  // or they would show at their old place.
  greeting_->setVisible(!wide_);
  screenHeader_->setVisible(wide_);
  tilesTitle_->setVisible(!wide_);

  // Has no parent yet; whichever branch runs adds it to its own column, which then owns it.
  auto* cards = makeColumn();
  cards->addWidget(claimBanner_);
  cards->addWidget(statusCard_);
  cards->addWidget(tasksCard_);

  if (!wide_) {
    column_->addWidget(greeting_);
    auto* header = makeColumn(nullptr, 0, QMargins(8, 0, 0, 20));
    header->addWidget(dateLine_);
    header->addSpacing(10);
    header->addWidget(workplace_);
    column_->addLayout(header);
    column_->addLayout(cards);
    column_->addSpacing(24);
    column_->addWidget(tilesTitle_);
    column_->addSpacing(12);
    column_->addWidget(tiles_);
    column_->addSpacing(24);
    column_->addWidget(todayTitle_);
    column_->addSpacing(12);
    column_->addWidget(stats_);
  } else {
    column_->addWidget(screenHeader_);
    column_->addWidget(dateLine_);
    column_->addSpacing(10);
    column_->addWidget(workplace_);
    column_->addSpacing(20);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* left = makeColumn();
    left->addLayout(cards);
    left->addSpacing(24);
    left->addWidget(todayTitle_);
    left->addSpacing(12);
    left->addWidget(stats_);
    left->addStretch(1);
    // The stretches 3 and 2 share the width that is left: content 1024 px wide has 1024 - 64 - 24
    // = 936 px, about 562 for the cards and 374 for the tiles, which is still enough for two
    // columns of tiles.
    body->addLayout(left, 3);
    body->addSpacing(24);
    // Aligned to the top, the grid keeps its own height beside a taller left column.
    body->addWidget(tiles_, 2, Qt::AlignTop);
    column_->addLayout(body);
  }
  // Takes up the spare height, so that the widgets stay together at the top of a tall page.
  column_->addStretch(1);
}

void HomeScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

void HomeScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Renews the wide title, whose text is set from here; the greeting and the section titles react
  // to the language change themselves.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void HomeScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(homeColors.ground));
}

}  // namespace corvel
