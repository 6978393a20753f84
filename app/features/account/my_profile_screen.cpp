/*
 * Shows the employee record beside or above the security part. Both the consumer's callback and a
 * resize lead to updateView(), which first picks a layout from the width and then matches the
 * record area to the provider's state. applyLayout() rebuilds the security part only when narrow
 * is entered or left, and showRecordState() swaps the single widget in the record area. The names
 * kept in recordState_ let repeated updates leave a fitting widget in place.
 */
#include "app/features/account/my_profile_screen.h"

#include "app/core/config/app_settings.h"
#include "app/core/errors/error_message.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/employee_record_view.h"
#include "app/features/account/security_section.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/images/network_image_loader_provider.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/screen_header.h"
#include "platform/reactive/provider_container.h"

#include <QBoxLayout>

namespace corvel {
namespace {

constexpr int profileHeaderGap = 16;
constexpr int profileSideGap = 24;
constexpr int profileNarrowGap = 20;
constexpr int profileLoaderPadding = 32;
constexpr int profileStateMinHeight = 240;

// The pull's extra step: a fresh load of the record.
QCoro::Task<void> awaitFreshEmployeeRecord(QPointer<QWidget> view) {
  // If the view is gone or no container is found, the step ends at once and the pull has nothing
  // to wait for.
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  QCoro::Task<std::optional<EmployeeRecord>> reload = container->future(employeeRecordProvider);
  (void)co_await std::move(reload);
}

}  // namespace

MyProfileScreen::MyProfileScreen(LinkOpener openLink, QWidget* parent)
    : QWidget(parent), openLink_(std::move(openLink)), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("my-profile-screen"));
  // A pull can call back after the screen is deleted, so the callback holds a weak pointer and not
  // this.
  const QPointer<QWidget> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self] { return awaitFreshEmployeeRecord(self); });
  refresh_ = page.refresh;
  const AppLocalizations& l10n = l10nOf(this);
  column_ = makeColumn(page.content, 0);

  auto* titleBox = new QWidget(page.content);
  QVBoxLayout* titles = makeColumn(titleBox, 4);
  auto* title = new PlainLabel(l10n.text(account_texts::profileTitle), appFont(24, 800), palette::text, titleBox);
  title->setObjectName(QStringLiteral("my-profile-title"));
  subtitle_ = new PlainLabel(l10n.text(account_texts::profileSubtitle), appFont(14), palette::mutedText, titleBox);
  subtitle_->setObjectName(QStringLiteral("my-profile-subtitle"));
  titles->addWidget(title);
  titles->addWidget(subtitle_);
  column_->addWidget(new ScreenHeader(titleBox, page.content));
  column_->addSpacing(profileHeaderGap);

  // One layout serves every width by changing direction, so the two areas are never moved to
  // another parent. The record is item 0 and the side item 1, which the setStretch() calls in
  // applyLayout() rely on.
  body_ = new QBoxLayout(QBoxLayout::LeftToRight);
  recordArea_ = new QWidget(page.content);
  recordArea_->setObjectName(QStringLiteral("profile-record-section"));
  recordColumn_ = makeColumn(recordArea_);
  side_ = new QWidget(page.content);
  sideColumn_ = makeColumn(side_);
  body_->addWidget(recordArea_, 0, Qt::AlignTop);
  body_->addWidget(side_, 0, Qt::AlignTop);
  column_->addLayout(body_);
  column_->addStretch(1);
  // Must come last: it uses the column, body, areas and subtitle created above.
  updateView();
}

void MyProfileScreen::applyLayout(Layout layout) {
  const int side = layout == Layout::wide ? 32 : layout == Layout::medium ? 24 : 16;
  // Set before the early return because the bottom inset can change while the layout stays the
  // same.
  column_->setContentsMargins(side, layout == Layout::wide ? 24 : 12, side, bottomBarInset(this) + 16);
  if (layout_ == layout) return;
  const bool wasNarrow = layout_ == Layout::narrow;
  const bool hadSide = layout_.has_value();
  layout_ = layout;
  subtitle_->setVisible(layout != Layout::narrow);
  if (layout == Layout::narrow) {
    body_->setDirection(QBoxLayout::TopToBottom);
    body_->setSpacing(profileNarrowGap);
    // Top to bottom, a stretch would share out height, so both are cleared and the parts keep
    // their natural heights.
    body_->setStretch(0, 0);
    body_->setStretch(1, 0);
  } else {
    body_->setDirection(QBoxLayout::LeftToRight);
    body_->setSpacing(profileSideGap);
    // Wide splits 3:2 and medium 5:3. Of 1000 px to share, that is 600 and 400 or 625 and 375, as
    // far as the widgets' size limits allow.
    body_->setStretch(0, layout == Layout::wide ? 3 : 5);
    body_->setStretch(1, layout == Layout::wide ? 2 : 3);
  }
  // The security part differs between narrow and the rest only.
  if (hadSide && wasNarrow == (layout == Layout::narrow)) return;
  if (security_) {
    // deleteLater() leaves the old widget alive until the event loop runs, so it is taken out of
    // the column first and the two never share it.
    sideColumn_->removeWidget(security_);
    security_->deleteLater();
  }
  security_ = layout == Layout::narrow
                  ? SecuritySection::compactColumn(side_)
                  : static_cast<QWidget*>(new SecuritySection(openLink_, readAppSettings().privacyUrl, side_));
  sideColumn_->addWidget(security_);
  security_->show();
}

void MyProfileScreen::updateView() {
  const double width = screenWidth(this);
  // Both limits are inclusive: 1024 is wide, 600 is medium and 599 is narrow.
  const Layout layout = width >= wideFrom ? Layout::wide : width >= mediumFrom ? Layout::medium : Layout::narrow;
  applyLayout(layout);
  const bool wide = layout == Layout::wide;
  const AppLocalizations& l10n = l10nOf(this);

  const platform::AsyncValue<std::optional<EmployeeRecord>> record = consumer_.watch(employeeRecordProvider);
  // A value is tested before an error, so a record that is held together with an error stays on
  // screen.
  if (record.hasValue() && record.value()) {
    if (!recordView_ || recordState_ != QLatin1String("record")) {
      auto* view = new EmployeeRecordView(consumer_.read(networkImageLoaderProvider).get(), recordArea_);
      view->setRecord(*record.value(), wide);
      recordView_ = view;
      showRecordState(QStringLiteral("record"), view);
    } else {
      // Updates the existing view, since this also runs on resizes, and a rebuild would throw away
      // whatever state the view holds.
      recordView_->setRecord(*record.value(), wide);
    }
    return;
  }
  // Loaded, but with no record for this person: a state of its own, neither an error nor loading.
  if (record.hasValue()) {
    if (recordState_ == QLatin1String("empty")) return;
    auto* empty = new EmptyStateView(
        l10n.text(account_texts::noRecordTitle) + QStringLiteral("\n\n") + l10n.text(account_texts::noRecordBody),
        QStringLiteral("person"), std::nullopt, true, recordArea_);
    empty->setObjectName(QStringLiteral("profile-record-empty"));
    showRecordState(QStringLiteral("empty"), empty);
    return;
  }
  if (record.hasError()) {
    const QString message = errorMessage(record.error(), l10n);
    // The same message keeps the present view and its retry button. An error after a loading state
    // is built anew even with equal text, because recordState_ has changed in between.
    if (recordState_ == QLatin1String("error") && errorShown_ == message) return;
    errorShown_ = message;
    auto* error = new ErrorRetryView(
        message, [this] { consumer_.invalidate(employeeRecordProvider); }, l10n.text(account_texts::retry),
        recordArea_);
    error->setObjectName(QStringLiteral("profile-record-error"));
    error->setMinimumHeight(profileStateMinHeight);
    showRecordState(QStringLiteral("error"), error);
    return;
  }
  if (recordState_ == QLatin1String("loading")) return;
  auto* loader = new CenteredLoader(profileLoaderPadding, recordArea_);
  loader->setObjectName(QStringLiteral("profile-record-loading"));
  showRecordState(QStringLiteral("loading"), loader);
}

void MyProfileScreen::showRecordState(const QString& state, QWidget* view) {
  if (recordStateView_) {
    recordColumn_->removeWidget(recordStateView_);
    recordStateView_->deleteLater();
  }
  // The old record view is only scheduled for deletion, so its QPointer is still set; clearing it
  // keeps recordView() from returning a view on its way out. For "record" the caller has just
  // stored the new view, which must stay.
  if (state != QLatin1String("record")) recordView_ = nullptr;
  recordStateView_ = view;
  recordState_ = state;
  recordColumn_->addWidget(view);
  view->show();
}

void MyProfileScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout depends on the width, so a resize asks the consumer for another updateView().
  consumer_.scheduleUpdate();
}

}  // namespace corvel
