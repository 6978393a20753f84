/*
 * Two factory functions pick a bilingual text for the scanner's state, resolve it in the context's
 * language and pass the plain string to one shared panel widget. The panel keeps only that string,
 * so a later language change needs a new view.
 */
#include "app/ui/scanner_fallback_view.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/centred_label.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"

#include <QLabel>
#include <QPainter>

namespace corvel {
namespace {

constexpr TextPair cameraOpening{"Đang mở camera… Nếu được hỏi quyền, chọn Cho phép.",
                                 "Opening the camera… If you are asked for permission, choose Allow."};
// Worded as a delay and not as a failure, because the camera may still appear after this view is
// shown.
constexpr TextPair cameraStillClosed{
    "Camera vẫn chưa mở được. Dán mã vào ô bên dưới — nếu camera hiện lên thì cứ quét như thường.",
    "The camera still has not opened. Paste the code below — if the camera appears, just scan as usual."};
constexpr TextPair cameraUnsupported{"Máy này không có camera dùng được. Dán mã vào ô bên dưới.",
                                     "This device has no usable camera. Paste the code below."};
constexpr TextPair cameraDenied{
    "Bạn đã từ chối quyền camera. Bật lại trong phần cài đặt quyền, hoặc dán mã vào ô bên dưới.",
    "You denied camera access. Turn it back on in your permission settings, or paste the code below."};
constexpr TextPair cameraFailed{
    "Không mở được camera. Có thể một ứng dụng khác đang dùng — đóng nó rồi thử lại, hoặc dán mã vào ô bên dưới.",
    "The camera could not be opened. Another app may be using it — close that app and try again, or paste the "
    "code below."};

constexpr int messageMargin = 20;

// Returns a reference to one of the constants above, which live as long as the program.
const TextPair& errorText(ScannerErrorKind error) {
  switch (error) {
    case ScannerErrorKind::unsupported: return cameraUnsupported;
    case ScannerErrorKind::permissionDenied: return cameraDenied;
    // Leaves the switch for the shared return, so a value outside the enumerators also gets the
    // general message. Having no default lets compilers warn about an enumerator that is added but
    // not handled.
    case ScannerErrorKind::other: break;
  }
  return cameraFailed;
}

}  // namespace

ScannerFallbackView::ScannerFallbackView(const QString& message, QWidget* parent) : QWidget(parent), message_(message) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* column = makeColumn(this, 0, messageMargin);
  QLabel* label = centredLabel(message, appFont(13), palette::mutedText, this);
  // AlignCenter covers both axes, so the text stays in the middle when the label is taller than
  // its lines.
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
}

void ScannerFallbackView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(palette::surfaceMuted));
}

// The context only supplies the language and does not become the parent; with a null parent the
// caller owns the returned view.
ScannerFallbackView* scannerStartingView(const QWidget* context, bool waitedTooLong, QWidget* parent) {
  return new ScannerFallbackView(l10nOf(context).text(waitedTooLong ? cameraStillClosed : cameraOpening), parent);
}

ScannerFallbackView* scannerErrorView(const QWidget* context, ScannerErrorKind error, QWidget* parent) {
  return new ScannerFallbackView(l10nOf(context).text(errorText(error)), parent);
}

}  // namespace corvel
