/*
 * Holds one tree of widgets, a scrolling canvas with a column of header and panel, and rearranges
 * it for the narrow or the wide layout instead of building two. The constructor makes the tree but
 * leaves the column's row outside the canvas layout; the first setWide puts it there, so nothing
 * is placed properly before that call. setForm must come before setWide, because setWide limits
 * the form's width only if it already has the form. Later setWide calls reuse the same widgets, so
 * typed text survives a switch.
 */
#include "app/auth/login/login_layout.h"

#include "app/auth/login/auth_brand_header.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvel {
namespace {

// Narrow limits the form inside a full-width sheet; wide limits the whole column, header included.
constexpr int narrowFormWidth = 400;
constexpr int wideColumnWidth = 460;
constexpr int sheetRadius = 28;
constexpr int cardRadius = 20;
constexpr int narrowHeaderTop = 60;
constexpr int narrowHeaderGap = 32;
constexpr int wideHeaderGap = 24;

}  // namespace

// The white sheet of the narrow layout (top corners rounded) or the light card of the wide one.
class LoginLayout::Panel final : public QWidget {
 public:
  explicit Panel(QWidget* parent) : QWidget(parent) {}

  void setCard(bool card) {
    card_ = card;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box(rect());
    if (card_) {
      painter.setBrush(QColor::fromRgb(palette::canvas));
      painter.drawRoundedRect(box, cardRadius, cardRadius);
      return;
    }
    // Clockwise from the bottom left. An arc's box is twice the radius, 56 by 56 for 28; the left
    // one starts at 180 degrees and sweeps -90 to the top edge, the right one goes from 90 to 0.
    // The bottom corners stay square.
    QPainterPath sheet;
    sheet.moveTo(box.left(), box.bottom());
    sheet.lineTo(box.left(), box.top() + sheetRadius);
    sheet.arcTo(QRectF(box.left(), box.top(), 2 * sheetRadius, 2 * sheetRadius), 180, -90);
    sheet.lineTo(box.right() - sheetRadius, box.top());
    sheet.arcTo(QRectF(box.right() - 2 * sheetRadius, box.top(), 2 * sheetRadius, 2 * sheetRadius), 90, -90);
    sheet.lineTo(box.right(), box.bottom());
    sheet.closeSubpath();
    painter.fillPath(sheet, QColor::fromRgb(palette::surface));
  }

 private:
  bool card_ = false;
};

LoginLayout::LoginLayout(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("login-scroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);

  auto* canvas = new QWidget;
  canvas->setObjectName(QStringLiteral("login-canvas"));
  setWidget(canvas);                     // first: the widgets below need the scope above it
  canvas->setAutoFillBackground(false);  // setWidget turned it on: the gradient shows through
  canvasLayout_ = makeColumn(canvas);

  column_ = new QWidget(canvas);
  column_->setObjectName(QStringLiteral("login-column"));
  auto* columnLayout = makeColumn(column_);
  header_ = new AuthBrandHeader(false, column_);
  columnLayout->addWidget(header_);
  columnLayout->addSpacing(narrowHeaderGap);
  panel_ = new Panel(column_);
  panel_->setObjectName(QStringLiteral("login-panel"));
  columnLayout->addWidget(panel_, 1);
  // Installs itself as the panel's layout; setForm casts panel_->layout() back to this type.
  new QHBoxLayout(panel_);

  // The spacers have stretch 0 against the column's 100, so the column takes the width up to its
  // maximum and the spacers halve the rest. In a 1000 px wide layout with margins of 24, 952 px
  // remain: 460 for the column and 246 on each side.
  columnRow_ = new QHBoxLayout;
  columnRow_->setContentsMargins(0, 0, 0, 0);
  columnRow_->addStretch();
  columnRow_->addWidget(column_, 100);
  columnRow_->addStretch();
}

QWidget* LoginLayout::formParent() const { return panel_; }

void LoginLayout::setForm(QWidget* form) {
  form_ = form;
  auto* panelLayout = static_cast<QHBoxLayout*>(panel_->layout());
  panelLayout->addStretch();
  panelLayout->addWidget(form, 100);
  panelLayout->addStretch();
}

void LoginLayout::setWide(bool wide) {
  // The canvas: the column centred across, and in the wide layout a little above the middle.
  while (canvasLayout_->count() > 0) {
    // takeAt hands the item to the caller, so old spacers are deleted here. The row is kept, since
    // it holds the column and is added again below.
    QLayoutItem* item = canvasLayout_->takeAt(0);
    if (item->layout() == columnRow_) continue;
    delete item;
  }
  if (wide) {
    // Spare height is split 2 to 3: of 500 px, 200 go above the column and 300 below.
    canvasLayout_->addStretch(2);
    canvasLayout_->addLayout(columnRow_);
    canvasLayout_->addStretch(3);
    canvasLayout_->setContentsMargins(24, 32, 24, 32);
    canvasLayout_->setStretchFactor(columnRow_, 0);
    column_->setMaximumWidth(wideColumnWidth);
  } else {
    canvasLayout_->addSpacing(narrowHeaderTop);
    canvasLayout_->addLayout(columnRow_, 1);
    canvasLayout_->setContentsMargins(0, 0, 0, 0);
    column_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  header_->setCompact(wide);
  auto* columnLayout = static_cast<QVBoxLayout*>(column_->layout());
  // Item 1 is the gap the constructor put between header and panel. A widget inserted before it
  // would shift the index, and the gap would then keep its old size.
  if (QLayoutItem* gap = columnLayout->itemAt(1); gap && gap->spacerItem()) {
    gap->spacerItem()->changeSize(0, wide ? wideHeaderGap : narrowHeaderGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  // Narrow stretches the sheet down to the bottom of the screen; wide leaves the card as tall as
  // its content.
  columnLayout->setStretchFactor(panel_, wide ? 0 : 1);
  panel_->setCard(wide);
  panel_->layout()->setContentsMargins(wide ? QMargins(28, 28, 28, 28) : QMargins(24, 28, 24, 32));
  // In the wide layout the column already limits the width, so the form's own limit is lifted.
  if (form_) form_->setMaximumWidth(wide ? QWIDGETSIZE_MAX : narrowFormWidth);
  panel_->setSizePolicy(QSizePolicy::Preferred, wide ? QSizePolicy::Maximum : QSizePolicy::Expanding);
  canvasLayout_->invalidate();
}

}  // namespace corvel
