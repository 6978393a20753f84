/*
 * Builds the tour around a single content widget (skip row, pager, dots, main button) that moves
 * between a card on a gradient and a plain ground when the window crosses the breakpoint. A change
 * of permissions enters through updateView, which rebuilds the page list and goes on to
 * updateTexts; a change of language or icon size enters at updateTexts, and a page turn at
 * pageChanged. All these paths end in updateControls, which derives the dots, Skip and the
 * button's label from steps_ and pageIndex_. Leaving the tour is up to the owner: finish only runs
 * its callback.
 */
#include "app/shell/welcome_tour/welcome_tour.h"

#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/shell/welcome_tour/tour_dots.h"
#include "app/shell/welcome_tour/tour_pager.h"
#include "app/shell/welcome_tour/tour_steps.h"
#include "app/ui/app_fonts.h"
#include "app/ui/centred_label.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/form_factor.h"
#include "app/ui/gradient_button.h"
#include "app/ui/icons.h"
#include "app/ui/painters/brand_mark.h"
#include "app/ui/palette.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair skipText{"Bỏ qua", "Skip"};
constexpr TextPair nextText{"Tiếp", "Next"};
constexpr TextPair getStartedText{"Bắt đầu", "Get started"};

constexpr int pageAreaAllowance = 300;  // what the wide layout keeps of the window's height for the rest
constexpr int pageAreaMinHeight = 280;
constexpr int pageAreaMaxHeight = 420;
constexpr int desktopCardWidth = 520;
constexpr int cardWidth = 460;
constexpr int narrowWidth = 460;
constexpr int cardRadius = 20;
constexpr int skipRowHeight = 44;
constexpr int narrowBottomGap = 16;
// A circle of 104 px gets a glyph of 104 × 0.46 = 47.84 px.
constexpr qreal iconGlyphFactor = 0.46;
constexpr qreal bodyLineHeight = 1.45;
constexpr int bodyMaxLines = 1000;  // the page scrolls instead of cutting the body short
constexpr QRgb skipColor = 0xFF5D6C82;

// The gradient of the tour's backdrop, its icons and its button: top to bottom.
QLinearGradient tourGradient(const QRectF& box) {
  QLinearGradient gradient(box.topLeft(), box.bottomLeft());
  gradient.setColorAt(0, QColor::fromRgb(palette::backdropGradient.start));
  gradient.setColorAt(1, QColor::fromRgb(palette::backdropGradient.end));
  return gradient;
}

// A row that gives its middle item all the width up to the item's maximum and centres it: the
// stretch on either side gets a share too small to show until the item is at its maximum.
constexpr int centredStretch = 10000;
QHBoxLayout* centredRow(QWidget* middle) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  // In a row 800 px wide, an item with a maximum of 460 stops there and the two stretches share
  // the other 340, 170 on each side. With no item the row holds just the two stretches, and
  // applyLayout later inserts the content between them at index 1.
  if (middle) row->addWidget(middle, centredStretch);
  row->addStretch(1);
  return row;
}

int iconSizeOf(const QWidget* view) { return pickByFormFactor(view, 112, 92, std::optional<int>(104)); }

// A widget that paints its ground: the backdrop, the card, the narrow layout's ground.
class Ground final : public QWidget {
 public:
  enum class Kind { backdrop, card, plain };
  Ground(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRectF box(rect());
    switch (kind_) {
      case Kind::backdrop: painter.fillRect(box, tourGradient(box)); break;
      case Kind::card:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(palette::canvas));
        // Only the rounded shape is filled, so the gradient behind the card shows at its corners.
        painter.drawRoundedRect(box, cardRadius, cardRadius);
        break;
      case Kind::plain: painter.fillRect(box, QColor::fromRgb(palette::background)); break;
    }
  }

 private:
  Kind kind_;
};

// The step's icon in white on a circle of the tour's gradient.
class StepIcon final : public QWidget {
 public:
  explicit StepIcon(QWidget* parent) : QWidget(parent) {}

  void setIcon(const QString& name, int size) {
    name_ = name;
    setFixedSize(size, size);
    // Setting the same fixed size again repaints nothing, so a changed name needs its own update.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(tourGradient(box));
    painter.drawEllipse(box);
    paintIcon(painter, box, name_, QColor::fromRgb(palette::onAccent), box.width() * iconGlyphFactor);
  }

 private:
  QString name_;
};

// "Bỏ qua" / "Skip": a quiet text button.
class SkipButton final : public QPushButton {
 public:
  explicit SkipButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(appFont(14, 600));
    // Has Qt repaint the button when the pointer enters or leaves; the tint drawn under
    // underMouse() depends on it.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    return {metrics.size(Qt::TextSingleLine, text()).width() + 24, 40};
  }
  // Equal to the hint, so a tight row cannot squeeze the button until its text is cut.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(withOpacity(skipColor, isDown() ? 0.12 : 0.08));
      painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(skipColor));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
  }
};

}  // namespace

// One step: the brand mark (the hero page) or the step's icon, the title and the body, centred and
// scrolling when they do not fit.
class WelcomeTour::Page final : public QScrollArea {
 public:
  explicit Page(QWidget* parent = nullptr) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width and is at least as tall as its layout needs. While
    // there is height to spare, the stretches at both ends of the column centre the step; after
    // that the page scrolls.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    setWidget(content);
    // Has to come after setWidget, which turns the content's background filling on; otherwise the
    // page would cover the ground behind it.
    content->setAutoFillBackground(false);
    column_ = makeColumn(content);
    column_->addStretch(1);
    column_->addSpacing(28);
    title_ = centredLabel(QString(), appFont(22, 700), palette::text, content);
    column_->addWidget(title_);
    column_->addSpacing(12);
    body_ = new ElidedLabel(QString(), content);
    body_->setFont(appFont(15));
    body_->setColor(QColor::fromRgb(palette::mutedText));
    body_->setLineHeight(bodyLineHeight);
    body_->setMaxLines(bodyMaxLines);
    body_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column_->addWidget(body_);
    column_->addStretch(1);
  }

  // Fills the page again in place, on a change of language or icon size too. The picture is made
  // on the first call and reused later. A page stays with one key in pages_, so it does not change
  // between hero and icon and never holds both pictures.
  void setStep(const TourStep& step, const AppLocalizations& texts, int iconSize) {
    title_->setText(texts.text(step.title));
    body_->setText(texts.text(step.body));
    if (step.hero) {
      if (!mark_) {
        mark_ = new BrandMark(iconSize, false, widget());
        // Index 1 lies between the leading stretch and the 28 px gap, which puts the picture above
        // the title. The icon below goes to the same place.
        column_->insertWidget(1, mark_, 0, Qt::AlignHCenter);
      }
      mark_->setFixedSize(iconSize, iconSize);
    } else {
      if (!icon_) {
        icon_ = new StepIcon(widget());
        column_->insertWidget(1, icon_, 0, Qt::AlignHCenter);
      }
      icon_->setIcon(QString::fromLatin1(step.icon), iconSize);
    }
  }

 private:
  QVBoxLayout* column_;
  QLabel* title_;
  ElidedLabel* body_;
  BrandMark* mark_ = nullptr;
  StepIcon* icon_ = nullptr;
};

WelcomeTour::WelcomeTour(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)), stack_(new QStackedLayout(this)) {
  // The wide layout: the card, centred on the gradient, in a scroll view.
  backdrop_ = new Ground(Ground::Kind::backdrop, this);
  backdrop_->setObjectName(QStringLiteral("tour-wide-backdrop"));
  auto* scroll = new QScrollArea(backdrop_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  makeColumn(backdrop_)->addWidget(scroll);
  auto* canvas = new QWidget;
  scroll->setWidget(canvas);
  // As in Page, setWidget has just turned the filling on; left so, the canvas would hide the
  // gradient.
  canvas->setAutoFillBackground(false);
  auto* canvasColumn = makeColumn(canvas, 0, QMargins(24, 32, 24, 32));
  card_ = new Ground(Ground::Kind::card, canvas);
  card_->setObjectName(QStringLiteral("tour-card"));
  // The fixed vertical policy keeps the card at the height its content asks for, so the stretches
  // above and below centre it instead of the card growing.
  card_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  makeColumn(card_, 0, QMargins(32, 14, 32, 32));
  canvasColumn->addStretch(1);
  canvasColumn->addLayout(centredRow(card_));
  canvasColumn->addStretch(1);

  // The narrow layout: the content straight on the app's ground.
  narrow_ = new Ground(Ground::Kind::plain, this);
  narrowRow_ = centredRow(nullptr);
  narrowRow_->setContentsMargins(24, 0, 24, 0);
  narrow_->setLayout(narrowRow_);

  stack_->addWidget(backdrop_);
  stack_->addWidget(narrow_);

  // The content, moved between the two.
  content_ = new QWidget(narrow_);
  contentColumn_ = makeColumn(content_);
  auto* skipRow = new QWidget(content_);
  // The row keeps its height when Skip is hidden on the last page, so the pager does not jump.
  skipRow->setFixedHeight(skipRowHeight);
  auto* skipLayout = new QHBoxLayout(skipRow);
  skipLayout->setContentsMargins(0, 0, 0, 0);
  skipLayout->addStretch(1);
  skip_ = new SkipButton(skipRow);
  skipLayout->addWidget(skip_, 0, Qt::AlignVCenter);
  contentColumn_->addWidget(skipRow);
  pager_ = new TourPager(content_);
  contentColumn_->addWidget(pager_, 1);
  contentColumn_->addSpacing(16);
  dots_ = new TourDots(content_);
  contentColumn_->addWidget(dots_);
  contentColumn_->addSpacing(20);
  next_ = new GradientButton(QString(), content_);
  next_->setLarge(true);
  next_->setCornerRadius(999);
  next_->setGradient(ButtonGradient{.from = QColor::fromRgb(palette::backdropGradient.start),
                                    .to = QColor::fromRgb(palette::backdropGradient.end),
                                    .start = {0, 0},
                                    .end = {0, 1}});
  next_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  contentColumn_->addWidget(next_);
  // Must stay the last item of the column: applyLayout finds the gap by that position to resize
  // it.
  contentColumn_->addSpacing(narrowBottomGap);  // the narrow layout's; none in the wide one

  connect(skip_, &QPushButton::clicked, this, &WelcomeTour::finish);
  next_->setOnPressed([this] { pressMain(); });
  connect(pager_, &TourPager::pageChanged, this, &WelcomeTour::pageChanged);

  // Comes before applyLayout, which compares the current icon size with the iconSize_ that this
  // call records.
  updateView();
  applyLayout();
}

// Defined here because Page, which pages_ refers to, is a complete type only in this source file.
WelcomeTour::~WelcomeTour() = default;

int WelcomeTour::widePageAreaHeight(int windowHeight) {
  // A window 600 high gives 300. One of 500 would give 200 and is raised to 280; one of 900 would
  // give 600 and is cut to 420.
  return std::clamp(windowHeight - pageAreaAllowance, pageAreaMinHeight, pageAreaMaxHeight);
}

void WelcomeTour::updateView() {
  const QStringList steps = tourStepsFor(consumer_.watch(permissionsProvider));
  // With the same steps the pager is left alone, so a permission change that opens or closes no
  // page does not disturb the reader.
  if (steps != steps_ || pages_.isEmpty()) {
    steps_ = steps;
    QList<QWidget*> pages;
    QHash<QString, QPointer<Page>> kept;
    for (const QString& key : steps_) {
      // Pages of steps that stay are reused and only new keys get a new one: when "orders" joins
      // welcome, clock, self and done, four pages are kept and one is made. The new page has no
      // parent yet; the pager takes it below.
      Page* page = pages_.value(key);
      if (!page) page = new Page;
      kept.insert(key, page);
      pages << page;
    }
    // The dropped pages leave the hash before the pager deletes them. The QPointers also turn null
    // when a page goes, so pages_ holds no dangling pointer.
    pages_ = kept;
    pager_->setPages(pages);  // deletes the pages of steps no longer listed
    // Read back from the pager, since a position in the old list may mean another step in the new
    // one.
    pageIndex_ = pager_->currentPage();
  }
  updateTexts();
}

void WelcomeTour::updateTexts() {
  const AppLocalizations& texts = l10nOf(this);
  // Remembered so that applyLayout can tell when the form factor asks for another size.
  iconSize_ = iconSizeOf(this);
  for (const QString& key : std::as_const(steps_)) {
    if (Page* page = pages_.value(key)) page->setStep(tourStep(key), texts, iconSize_);
  }
  skip_->setText(texts.text(skipText));
  updateControls();
}

void WelcomeTour::updateControls() {
  const AppLocalizations& texts = l10nOf(this);
  dots_->setDots(static_cast<int>(steps_.size()), pageIndex_);
  // With five steps, index 4 is the last page: Skip goes and the button reads "Get started", which
  // does the same as Skip there.
  skip_->setVisible(!isLastPage());
  next_->setText(texts.text(isLastPage() ? getStartedText : nextText));
}

void WelcomeTour::pageChanged(int index) {
  pageIndex_ = index;
  updateControls();
}

void WelcomeTour::pressMain() {
  if (isLastPage()) {
    finish();
  } else {
    // pageIndex_ is not touched here; it follows when the pager reports the new page. A second
    // press before that asks for the same page again.
    pager_->animateToPage(pageIndex_ + 1);
  }
}

void WelcomeTour::finish() {
  // A copy: what it runs may end this view.
  const std::function<void()> done = onDone_;
  // An empty std::function would throw when called. Nothing of this object is used after the call,
  // as it may be gone by then.
  if (done) done();
}

void WelcomeTour::applyLayout() {
  const bool wide = screenWidth(this) >= wideBreakpoint;
  // wide_ starts out false, so without layoutKnown_ a first layout that is narrow would look
  // unchanged and the content would never enter a layout.
  if (!layoutKnown_ || wide != wide_) {
    layoutKnown_ = true;
    wide_ = wide;
    if (wide_) {
      // Adding the content to the other layout takes it out of the old one and gives it a new
      // parent, so there is nothing to remove first.
      card_->layout()->addWidget(content_);
      content_->setMaximumWidth(QWIDGETSIZE_MAX);
      // In the wide layout the pager's height is fixed further down, so it takes no share of the
      // spare height.
      contentColumn_->setStretchFactor(pager_, 0);
      stack_->setCurrentWidget(backdrop_);
    } else {
      narrowRow_->insertWidget(1, content_, centredStretch);
      content_->setMaximumWidth(narrowWidth);
      // Undoes setFixedHeight of the wide layout, which set both the minimum and the maximum;
      // otherwise the pager could not take the height left.
      pager_->setMinimumHeight(0);
      pager_->setMaximumHeight(QWIDGETSIZE_MAX);
      contentColumn_->setStretchFactor(pager_, 1);
      stack_->setCurrentWidget(narrow_);
    }
    QLayoutItem* gap = contentColumn_->itemAt(contentColumn_->count() - 1);
    gap->spacerItem()->changeSize(0, wide_ ? 0 : narrowBottomGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer's new size has no effect until its layout is invalidated.
    contentColumn_->invalidate();
    // A change of parent hides a widget, so the content has to be shown again.
    content_->show();
  }
  if (wide_) {
    // Done on every call and not just on a switch, as the window's height and the form factor can
    // change while the layout stays wide.
    pager_->setFixedHeight(widePageAreaHeight(window()->height()));
    card_->setMaximumWidth(isDesktop(this) ? desktopCardWidth : cardWidth);
  }
  if (iconSizeOf(this) != iconSize_) updateTexts();  // the icon size follows the form factor
}

// The tour fills the routed area, which follows the window: a change of the window's size
// reaches it as its own resize.
void WelcomeTour::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

void WelcomeTour::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateTexts();
}

}  // namespace corvel
