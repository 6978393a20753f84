// The state views of screens: loading, retrying, failed, empty, stale data, the skeleton list, the
// surface card and screen header they sit in, and the panel that stands in for a camera.

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/scanner_fallback_view.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/screen_header.h"
#include "app/ui/states/skeleton_list.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/ui/states/surface_card.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QLabel>
#include <stdexcept>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;

// Wrapping makes a long text fold within the width of the shot instead of widening it. The label
// gets its parent from whatever view it is handed to.
QLabel* plain(const QString& text, qreal size = 14, int weight = 500) {
  auto* label = new PlainLabel(text);
  label->setWordWrap(true);
  label->setFont(appFont(size, weight));
  return label;
}

// Sets only the width and the wait; heights come from sized(). The short default suits views that
// stand still, and the loading and skeleton shots pass more.
ShotOptions tall(int width = 300, std::chrono::milliseconds wait = 20ms) {
  return ShotOptions{.width = width, .wait = wait};
}

// A fixed height for views that fill what they are given (scroll areas, centred columns).
QWidget* sized(QWidget* view, int height) {
  // This is a lower bound, so a view that needs more can still grow. Returning the same pointer
  // lets the call wrap a new expression directly.
  view->setMinimumHeight(height);
  return view;
}

// The texts are filled in once and copied into the factory of each phase, so the shots differ only
// in the phase.
void asyncStates(Sheet& sheet) {
  sheet.section(sheet.text("Trạng thái tải (asyncStateViewFor)", "Loading states (asyncStateViewFor)"));
  AsyncViewTexts texts;
  texts.onRetry = [] {};
  texts.retryLabel = sheet.text("Thử lại", "Retry");
  texts.retryingMessage = sheet.text("Đang thử lại…", "Retrying…");
  texts.errorText = sheet.text("Không tải được danh sách đơn.", "Could not load the orders.");
  // The phases are listed by hand, so a new one gets a shot only when it is added here.
  for (AsyncPhase phase : {AsyncPhase::loading, AsyncPhase::retrying, AsyncPhase::failed}) {
    // The enumerator's value is the index, so the names must be listed in the order of the
    // enumerators.
    const std::string_view name = EnumText<AsyncPhase>::values[static_cast<int>(phase)];
    sheet.shot(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
        [phase, texts](QWidget*) {
          // make_exception_ptr makes the error without a throw. It is passed in all three phases,
          // not just in the failed one.
          return sized(asyncStateViewFor(phase, texts, std::make_exception_ptr(std::runtime_error("offline"))), 180);
        },
        {}, tall(300, 200ms));
  }
  sheet.shot(
      QStringLiteral("CenteredLoader"), [](QWidget*) { return sized(new CenteredLoader(), 120); }, {},
      tall(200, 300ms));
}

void emptyAndFailed(Sheet& sheet) {
  sheet.section(sheet.text("Trống, lỗi, dữ liệu cũ", "Empty, failed, stale"));
  const QString title = sheet.text("Chưa có đơn nào", "No orders yet");
  const QString body =
      sheet.text("Đơn mới sẽ hiện ở đây ngay khi khách đặt.", "New orders show here as soon as guests order.");
  sheet.shot(
      QStringLiteral("empty, icon and body"),
      [=](QWidget*) { return sized(new EmptyStateView(title, QStringLiteral("receipt_long"), body), 300); }, {},
      tall(320));
  // The null icon name and the nullopt body leave only the title. There is no sized() here, so the
  // compact view shows at its own height, unlike the one above with at least 300.
  sheet.shot(
      QStringLiteral("empty, compact, no icon"),
      [=](QWidget*) { return new EmptyStateView(title, QString(), std::nullopt, true); }, {}, tall(320));
  const QString failed = sheet.text("Không kết nối được máy chủ.", "Could not reach the server.");
  sheet.shot(
      QStringLiteral("ErrorRetryView"),
      [=](QWidget* host) {
        // The retry callback is empty because nothing is pressed in a shot. The third argument is
        // left unset, whereas the banner below passes its own reload text.
        return sized(new ErrorRetryView(
                         failed, [] {}, std::nullopt, host),
                     200);
      },
      {}, tall(320));
  const QString stale = sheet.text("Dữ liệu có thể đã cũ", "The data may be out of date");
  const QString reload = sheet.text("Tải lại", "Reload");
  sheet.shot(
      QStringLiteral("StaleDataBanner"),
      [=](QWidget*) {
        return new StaleDataBanner(
            stale, [] {}, reload);
      },
      {}, tall(320));
  // Waits 400 ms, longer than the other shots of this page, before the picture is taken.
  sheet.shot(
      QStringLiteral("skeletonList, 400 ms"), [](QWidget*) { return skeletonList(); }, {}, tall(300, 400ms));
}

void surfaces(Sheet& sheet) {
  sheet.section(sheet.text("Thẻ và tiêu đề màn hình", "Card and screen header"));
  // The line break puts the amount on a second line, so the card is shown around a text of two
  // lines.
  const QString text = sheet.text("Doanh thu hôm nay\n12.450.000đ", "Today's takings\n12.450.000đ");
  // The canvas colour is set as the background so that the card is seen against the surface it
  // normally lies on; the other shots of this page keep the default.
  sheet.shot(
      QStringLiteral("SurfaceCard"), [text](QWidget*) { return new SurfaceCard(plain(text, 16, 700)); }, {},
      ShotOptions{.width = 260, .background = QColor::fromRgb(palette::canvas)});
  const QString title = sheet.text("Ca làm tuần này", "This week's shifts");
  sheet.shot(
      QStringLiteral("ScreenHeader"), [title](QWidget* host) { return new ScreenHeader(plain(title, 22, 800), host); },
      {}, ShotOptions{.width = 360});
}

void scannerFallbacks(Sheet& sheet) {
  sheet.section(sheet.text("Thay cho camera (ScannerFallbackView)", "In place of the camera (ScannerFallbackView)"));
  // Shows both values of the flag, which also picks the shot's name, so name and view cannot get
  // out of step.
  for (bool waitedTooLong : {false, true}) {
    sheet.shot(
        waitedTooLong ? QStringLiteral("scannerStartingView, waited too long") : QStringLiteral("scannerStartingView"),
        [waitedTooLong](QWidget* host) { return sized(scannerStartingView(host, waitedTooLong), 200); }, {}, tall(320));
  }
  // Each kind is paired with its name by hand, so a new kind needs a row here to be shown.
  const std::pair<ScannerErrorKind, const char*> errors[] = {{ScannerErrorKind::unsupported, "unsupported"},
                                                             {ScannerErrorKind::permissionDenied, "permissionDenied"},
                                                             {ScannerErrorKind::other, "other"}};
  for (const auto& [error, name] : errors) {
    // The error is captured by value, so the factory does not refer to the local array. The name
    // is used up while the title is built and is not captured.
    sheet.shot(
        QStringLiteral("scannerErrorView, ") + QLatin1String(name),
        [error](QWidget* host) { return sized(scannerErrorView(host, error), 200); }, {}, tall(320));
  }
}

}  // namespace

// The order of these calls sets the order of the sections on the page, from loading states to the
// camera panels.
void statesSection(Sheet& sheet) {
  asyncStates(sheet);
  emptyAndFailed(sheet);
  surfaces(sheet);
  scannerFallbacks(sheet);
}

}  // namespace corvel::gallery
