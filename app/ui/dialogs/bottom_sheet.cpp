/*
 * Draws a sheet with a drag handle above its content and opens it as a modal route on the overlay
 * host. The caller's builder makes only the content; a wrapping builder puts it into the sheet and
 * passes the route through, so the content can close it. The adaptive opener chooses between this
 * sheet and a dialog, and both paths return a route or null, so the result is awaited in the same
 * way.
 */
#include "app/ui/dialogs/bottom_sheet.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {

namespace {
// Repeats the height in SheetHandle::sizeHint; heightForWidth relies on the two being equal, so
// change them together.
constexpr int handleHeight = 21;  // 10 above, the 5 px bar, 6 below
}  // namespace

SheetHandle::SheetHandle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sheet-handle"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
}

void SheetHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(palette::outline));
  p.drawRoundedRect(QRectF((width() - 44) / 2.0, 10, 44, 5), 3, 3);
}

AppBottomSheet::AppBottomSheet(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  setObjectName(QStringLiteral("app-bottom-sheet"));
  setFont(appFont(14, 500));
  auto* column = makeColumn(this);
  column->addWidget(new SheetHandle(this), 0, Qt::AlignHCenter);
  // Keeps content_ non-null, which heightForWidth relies on.
  if (!content_) content_ = new QWidget;
  content_->setParent(this);
  column->addWidget(content_, 1);
}

bool AppBottomSheet::hasHeightForWidth() const { return true; }

int AppBottomSheet::heightForWidth(int width) const {
  // Takes the largest of the hint and both minimums, so a minimum height set on the content counts
  // as well: a hint of 120 with a minimum of 200 gives 200, and 221 with the handle.
  const QSize hint = content_->sizeHint().expandedTo(content_->minimumSizeHint()).expandedTo(content_->minimumSize());
  const int contentHeight =
      content_->hasHeightForWidth() ? std::max(content_->heightForWidth(width), hint.height()) : hint.height();
  return handleHeight + std::max(contentHeight, 0);
}

void AppBottomSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const QRectF r = QRectF(rect());
  // Starts and ends 1 px below the widget, where painting is clipped, so antialiasing does not
  // soften the bottom edge.
  path.moveTo(r.left(), r.bottom() + 1);
  path.lineTo(r.left(), r.top() + cornerRadius);
  // The corner itself is the control point, so the curve leaves the side 28 px below it and meets
  // the top edge 28 px along.
  path.quadTo(r.topLeft(), QPointF(r.left() + cornerRadius, r.top()));
  path.lineTo(r.right() - cornerRadius, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + cornerRadius));
  path.lineTo(r.right(), r.bottom() + 1);
  path.closeSubpath();
  p.fillPath(path, QColor::fromRgb(palette::surface));
}

ModalRoute* openAppBottomSheet(const ModalBuilder& builder, QWidget* context, bool scrollControlled) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return nullptr;
  ModalOptions options;
  options.kind = ModalKind::sheet;
  options.barrierDismissible = true;
  options.scrollControlled = scrollControlled;
  options.barrierLabel = QApplication::translate("QShortcut", "Close");
  // Captures the builder by value, so the wrapper stays usable even if it is run after this
  // function has returned.
  ModalBuilder wrapped = [builder](ModalRoute* route) -> QWidget* {
    // An empty builder is allowed and gives a sheet with the handle and an empty widget.
    QWidget* content = builder ? builder(route) : nullptr;
    // Made inside the route: the content never leaves the window's scopes (its locale, its
    // localization and its provider container), so nothing in it is told of a new locale.
    return new AppBottomSheet(content, route);
  };
  return host->open(context, wrapped, options);
}

ModalRoute* openAdaptiveSheet(QWidget* context, const ModalBuilder& builder) {
  // The width is read once, at opening. Note that the two openers take the context and the builder
  // in opposite order.
  if (isWide(context)) return openAppDialog(context, builder, false);
  return openAppBottomSheet(builder, context, false);
}

}  // namespace corvel
