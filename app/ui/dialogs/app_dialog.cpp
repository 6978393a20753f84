/*
 * Lays out a dialog's title, scrolling content, error bar and actions, and opens dialogs as modal
 * routes. Setting any of these parts ends in relayout, which empties the column and refills it
 * with the parts present. Height follows width: the column asks DialogBody, which reports its
 * content's whole height, so the dialog grows up to its maximum and the body scrolls beyond it.
 * The busy flag is kept in the dialog and applied again to new actions and to a new route.
 */
#include "app/ui/dialogs/app_dialog.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/palette.h"
#include "app/ui/pill_button.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {

namespace {

constexpr int titleGap = 16;
constexpr int actionsGap = 24;
constexpr int busyRingSize = 16;

}  // namespace

// ---------------------------------------------------------------------------------------------
// DialogBody

DialogBody::DialogBody(QWidget* content, AppDialogFit fit, QWidget* parent) : QScrollArea(parent), fit_(fit) {
  setObjectName(QStringLiteral("dialog-body"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  if (!content) content = new QWidget;
  setWidget(content);
  content->setAutoFillBackground(false);  // setWidget turns it on: the dialog's surface shows through
  // A scroll view does not pass its content's new size on: when the content's layout changes (a
  // message shown, a text set), the body's own size hint changes with it, so the dialog fits again.
  content->installEventFilter(this);
}

bool DialogBody::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    // Tells the dialog's column that the hint has changed. The scroll bar is checked separately,
    // because the body may keep its size and then gets no resize event.
    updateGeometry();
    updateScrollBar();
  }
  return QScrollArea::eventFilter(watched, event);
}

void DialogBody::resizeEvent(QResizeEvent* event) {
  // Comes before the base class, so that its scroll range is worked out under the new policy.
  updateScrollBar();
  QScrollArea::resizeEvent(event);
}

void DialogBody::updateScrollBar() {
  // The bar only when the content does not fit at the body's whole width: a bar shown once would
  // narrow the content, wrap its texts onto more lines and so keep itself.
  const bool fits = height() >= heightForWidth(width());
  // A body 200 high whose content needs 180 at full width hides the bar; if the content needs 240,
  // the bar may appear.
  setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

QSize DialogBody::sizeHint() const {
  QWidget* w = widget();
  if (!w) return {0, 0};
  const QSize hint = w->sizeHint();
  // Takes the height at the preferred width, since wrapped text can need another height than its
  // plain hint says.
  return {hint.width(), w->hasHeightForWidth() ? w->heightForWidth(hint.width()) : hint.height()};
}

// A zero minimum lets the column squeeze the body below its content's height, which is what makes
// it scroll.
QSize DialogBody::minimumSizeHint() const { return {0, 0}; }

bool DialogBody::hasHeightForWidth() const { return true; }

int DialogBody::heightForWidth(int width) const {
  QWidget* w = widget();
  if (!w) return 0;
  return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// ---------------------------------------------------------------------------------------------
// AppDialog

AppDialog::AppDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("app-dialog"));
  setAttribute(Qt::WA_TranslucentBackground);
  column_ = makeColumn(this, 0, padding);

  error_ = new InfoBar(InfoBarSeverity::error, this);
  error_->setObjectName(QStringLiteral("app-dialog-error"));
  error_->hide();

  actionsBox_ = new QWidget(this);
  actionsBox_->setObjectName(QStringLiteral("app-dialog-actions"));
  auto* row = new QHBoxLayout(actionsBox_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(actionGap);
  actionsBox_->hide();

  setConstraints(confirmMaxWidth, confirmMaxHeight);
  relayout();
}

void AppDialog::relayout() {
  while (QLayoutItem* item = column_->takeAt(0)) delete item;  // the widgets stay
  bool first = true;
  // Puts the space before a part rather than after it, and none before the first, so a dialog
  // without a title has no blank strip on top.
  auto gap = [&](int size) {
    if (!first) column_->addSpacing(size);
    first = false;
  };
  if (title_) {
    gap(0);
    column_->addWidget(title_);
  }
  if (body_) {
    gap(titleGap);
    // The stretch gives the body all spare height, while the title, the error and the actions keep
    // theirs.
    column_->addWidget(body_, 1);
  }
  if (!errorText_.isEmpty()) {
    gap(12);
    column_->addWidget(error_);
  }
  if (!actions_.isEmpty()) {
    gap(actionsGap);
    column_->addWidget(actionsBox_);
  }
  // Taking an item out of a layout does not hide its widget, so parts left out of the column are
  // hidden here.
  error_->setVisible(!errorText_.isEmpty());
  actionsBox_->setVisible(!actions_.isEmpty());
  updateGeometry();
}

void AppDialog::setTitle(const QString& title) {
  auto* label = new PlainLabel(title, appFont(19, 700), palette::text, this);
  label->setObjectName(QStringLiteral("app-dialog-title"));
  setTitleWidget(label);
  // Set after setTitleWidget, which clears titleLabel_.
  titleLabel_ = label;
}

void AppDialog::setTitleFont(const QFont& font) {
  // Attributes set in the given font win and the others come from the label: a font with only
  // italic set keeps the title's size and weight. Without a text title the call does nothing, so
  // setTitle comes first.
  if (titleLabel_) titleLabel_->setFont(font.resolve(titleLabel_->font()));
}

void AppDialog::setTitleWidget(QWidget* title) {
  if (title_) title_->deleteLater();
  titleLabel_ = nullptr;
  title_ = title;
  if (title) {
    title->setParent(this);
    title->show();
  }
  relayout();
}

void AppDialog::setContent(QWidget* content) {
  // The content is a child of the body's viewport and is deleted with it.
  if (body_) body_->deleteLater();
  content_ = content;
  // fit_ is handed over here, so setFit has to be called before setContent to reach the body.
  body_ = new DialogBody(content, fit_, this);
  body_->show();
  relayout();
}

void AppDialog::setActions(const QList<QWidget*>& actions) {
  auto* row = static_cast<QHBoxLayout*>(actionsBox_->layout());
  // The list holds QPointers, so an action deleted elsewhere reads as null and is skipped.
  for (const auto& old : actions_) {
    if (old) {
      row->removeWidget(old);
      old->deleteLater();
    }
  }
  actions_.clear();
  for (QWidget* action : actions) {
    if (!action) continue;
    action->setParent(actionsBox_);
    // One action as given; several share the row equally.
    row->addWidget(action, actions.size() == 1 ? 0 : 1);
    action->show();
    actions_.append(action);
  }
  // Actions swapped in while the dialog is busy must not be pressable either.
  if (busy_) {
    for (const auto& action : actions_) action->setEnabled(false);
  }
  relayout();
}

void AppDialog::setPrimaryAction(PillButton* action) { primary_ = action; }

PillButton* AppDialog::primaryAction() const {
  // primary_ turns null when its button is deleted, and the search below then takes over.
  if (primary_) return primary_;
  for (const auto& action : actions_) {
    if (auto* primary = qobject_cast<PrimaryButton*>(action.data())) return primary;
  }
  return nullptr;
}

void AppDialog::setConstraints(int maxWidth, int maxHeight, int minHeight) {
  setMaximumSize(maxWidth, maxHeight);
  setMinimumHeight(minHeight);
  updateGeometry();
}

void AppDialog::setBusy(bool busy) {
  // The ring is touched only when the state changes, so a second setBusy(true) does not replace a
  // running ring. The enabled state and the hold on the route are applied on every call.
  const bool changed = busy_ != busy;
  busy_ = busy;
  for (const auto& action : actions_) {
    if (action) action->setEnabled(!busy);
  }
  holdRoute();
  if (!changed) return;
  if (PillButton* primary = primaryAction()) {
    if (busy) {
      auto* ring = new ProgressRing(busyRingSize, 2);
      ring->setObjectName(QStringLiteral("app-dialog-busy-ring"));
      primary->setChild(ring);
    } else {
      primary->setChild(nullptr);
    }
  }
}

void AppDialog::holdRoute() {
  if (ModalRoute* route = ModalRoute::of(this)) route->setHeld(busy_);
}

void AppDialog::changeEvent(QEvent* event) {
  // setBusy may run before the dialog sits in a route, where holdRoute finds nothing to hold;
  // being given a parent is the moment to pass the flag on.
  if (event->type() == QEvent::ParentChange) holdRoute();
  QWidget::changeEvent(event);
}

void AppDialog::setErrorText(const QString& text) {
  errorText_ = text;
  error_->setTitle(text);
  relayout();
}

int AppDialog::heightForWidth(int width) const { return column_->heightForWidth(width); }

QSize AppDialog::sizeHint() const {
  const QSize hint = column_->sizeHint();
  // The maximum wins over the 280 floor. With the default limit of 368, a hint of 200 gives 280
  // and a hint of 500 gives 368.
  const int width = std::min(maximumWidth(), std::max(hint.width(), 280));
  return {width, heightForWidth(width)};
}

void AppDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(palette::surface));
  // The inset of half a pixel centres the 1 px outline on whole pixels, which keeps it sharp and
  // inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

ModalRoute* openAppDialog(QWidget* context, const ModalBuilder& builder, bool barrierDismissible) {
  OverlayHost* host = OverlayHost::of(context);
  // A null route is a valid result for callers: awaitRouteValue turns it into an empty optional.
  if (!host) return nullptr;
  ModalOptions options;
  options.kind = ModalKind::dialog;
  options.barrierDismissible = barrierDismissible;
  // Borrows the key name "Close" from Qt's own translations; without a matching one loaded, the
  // English word stays.
  options.barrierLabel = QApplication::translate("QShortcut", "Close");
  return host->open(context, builder, options);
}

}  // namespace corvel
