/*
 * Builds the placeholder for an empty list: a rounded panel with a centred column of icon, title
 * and body. EmptyStateView makes the EmptyStatePanel and either fills itself with it (compact) or
 * puts it in a vertical scroll list. The panel and its icon circle paint their own grounds, with
 * tones from emptyStateColors.
 */
#include "app/ui/states/empty_state_view.h"
#include "app/ui/centred_label.h"
#include "app/ui/column.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

namespace {

// A 56 px circle with a 24 px icon.
class IconCircle final : public QWidget {
 public:
  IconCircle(QString icon, QWidget* parent) : QWidget(parent), icon_(std::move(icon)) {
    setObjectName(QStringLiteral("empty-state-icon"));
    setFixedSize(56, 56);
  }

 protected:
  // The circle fills the whole 56 px widget and the 24 px icon is drawn over it, so the ellipse
  // has to come first.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(emptyStateColors.iconCircle));
    p.drawEllipse(QRectF(rect()));
    paintIcon(p, QRectF(rect()), icon_, QColor::fromRgb(emptyStateColors.icon), 24);
  }

 private:
  QString icon_;
};

}  // namespace

// Equal stretches above and below centre the content in whatever height the panel gets. An absent
// icon or body leaves out its 10 px gap too.
EmptyStatePanel::EmptyStatePanel(const QString& title, const QString& icon, const std::optional<QString>& body,
                                 bool compact, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("empty-state-panel"));
  setMinimumHeight(compact ? 0 : 240);
  auto* column = makeColumn(this, 0, 24);
  column->addStretch(1);
  if (!icon.isEmpty()) {
    column->addWidget(new IconCircle(icon, this), 0, Qt::AlignHCenter);
    column->addSpacing(10);
  }
  auto* titleLabel = centredLabel(title, appFont(15, 600), emptyStateColors.title, this);
  titleLabel->setObjectName(QStringLiteral("empty-state-title"));
  column->addWidget(titleLabel);
  if (body) {
    column->addSpacing(10);
    auto* bodyLabel = centredLabel(*body, appFont(12, 500), emptyStateColors.body, this);
    bodyLabel->setObjectName(QStringLiteral("empty-state-body"));
    bodyLabel->setMaximumWidth(280);
    // Centred at most 280 wide; the row keeps the label's height for its width.
    auto* row = new QHBoxLayout;
    // The side stretches have factor 0 and the label 1, so the label is given width first, up to
    // its 280 limit, and the sides share what is left.
    row->addStretch(0);
    row->addWidget(bodyLabel, 1);
    row->addStretch(0);
    column->addLayout(row);
  }
  column->addStretch(1);
}

void EmptyStatePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(emptyStateColors.panel));
  p.drawRoundedRect(QRectF(rect()), 16, 16);
}

EmptyStateView::EmptyStateView(const QString& title, const QString& icon, std::optional<QString> body, bool compact,
                               QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("empty-state-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  panel_ = new EmptyStatePanel(title, icon, body, compact);
  if (compact) {
    layout->addWidget(panel_);
    // list_ keeps its null default here, which is how callers tell the compact form.
    return;
  }
  list_ = new QScrollArea(this);
  list_->setObjectName(QStringLiteral("empty-state-list"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget;
  auto* padded = new QVBoxLayout(holder);
  padded->setContentsMargins(16, 24, 16, 24);
  padded->addWidget(panel_);
  // The stretch takes the spare height, so a tall list leaves the panel at the top instead of
  // stretching it.
  padded->addStretch(1);
  list_->setWidget(holder);
  layout->addWidget(list_);
}

}  // namespace corvel
