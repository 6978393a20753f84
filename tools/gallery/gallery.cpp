/*
 * Turns component factories into pictures and lays the pictures out on a page. shoot() builds a
 * component in a temporary window, shows it, applies a state, lets the event loop run and grabs
 * the window. Sheet puts such pictures into captioned cells below the latest section heading, and
 * save() sizes, shows and grabs the whole page. The input helpers send events straight to a widget
 * without moving a real pointer. settle() processes the application's events, so a QApplication
 * must exist before a picture is taken.
 */
#include "tools/gallery/gallery.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/flow_layout.h"
#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel::gallery {
namespace {

QPointF centreOf(const QWidget* target) { return QPointF(target->width() / 2.0, target->height() / 2.0); }

void setWindowColour(QWidget* widget, const QColor& colour) {
  widget->setAutoFillBackground(true);
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Window, colour);
  widget->setPalette(colours);
}

QLabel* textLabel(const QString& text, const QFont& font, QRgb colour) {
  auto* label = new PlainLabel(text, font, colour);
  label->setWordWrap(false);
  return label;
}

}  // namespace

// Any locale other than Vietnamese gets the English text.
QString Variant::text(const char* vi, const char* en) const { return QString::fromUtf8(isVietnamese() ? vi : en); }

QString stateName(State state) {
  switch (state) {
    case State::resting: return QStringLiteral("resting");
    case State::hovered: return QStringLiteral("hovered");
    case State::pressed: return QStringLiteral("pressed");
    case State::focused: return QStringLiteral("keyboard focus");
    case State::disabled: return QStringLiteral("disabled");
  }
  // Reached only by a value outside the enumeration. Leaving out a default case lets the compiler
  // warn when a new state has no name.
  return {};
}

void settle(std::chrono::milliseconds time) {
  QElapsedTimer clock;
  clock.start();
  // The body runs at least once, so even a time of 0 handles pending events. The 5 ms cap applies
  // to one pass; a slow handler can still make the wait longer than asked.
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (clock.elapsed() < time.count());
}

void hoverOver(QWidget* target) {
  const QPointF inside = centreOf(target);
  QEnterEvent enter(inside, inside, target->mapToGlobal(inside));
  QApplication::sendEvent(target, &enter);
}

void pressOn(QWidget* target) {
  const QPointF inside = centreOf(target);
  // The last two button arguments differ in meaning: the button that caused the event, then those
  // held after it. Here both are left; releaseOn() passes no button for the second.
  QMouseEvent press(QEvent::MouseButtonPress, inside, target->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

void releaseOn(QWidget* target) {
  const QPointF inside = centreOf(target);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, target->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

void applyState(PressableInkTile* tile, State state) {
  switch (state) {
    case State::hovered: hoverOver(tile); break;
    case State::pressed:
      // A real pointer is over a widget before it presses, so the pressed picture carries the
      // hover as well.
      hoverOver(tile);
      pressOn(tile);
      break;
    case State::focused: tile->setFocus(Qt::TabFocusReason); break;
    // The tile is disabled by taking its handler away, not through QWidget::setEnabled().
    case State::disabled: tile->setOnPressed({}); break;
    case State::resting: break;
  }
}

void freezeAt(QAbstractAnimation* animation, std::chrono::milliseconds time) {
  if (!animation || animation->state() == QAbstractAnimation::Stopped) return;
  // Pausing comes first; a running animation would move on from the chosen time as soon as the
  // event loop runs again.
  animation->pause();
  animation->setCurrentTime(static_cast<int>(time.count()));
}

// The component becomes a child of the host through the layout, so it is destroyed with the host
// on return. Nothing may keep a pointer to it afterwards.
QPixmap shoot(const Variant& variant, const Make& make, const Apply& apply, ShotOptions options) {
  QWidget host;
  setLocalizationScope(&host, variant.locale);
  setAnimationsDisabled(&host, variant.reducedMotion);
  setWindowColour(&host, options.background.isValid() ? options.background : QColor::fromRgb(palette::surface));
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(10, 10, 10, 10);
  QWidget* component = make(&host);
  layout->addWidget(component);
  // heightForWidth() gives -1 when the layout's height does not depend on its width; the size hint
  // then supplies the height.
  const int height = host.heightForWidth(options.width);
  host.resize(options.width, height > 0 ? height : host.sizeHint().height());
  host.show();
  QApplication::setActiveWindow(&host);
  settle(std::chrono::milliseconds(10));
  // Activating the window focuses its first control; only the pictures of focus keep one.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  // This must follow the clearing of the focus, or a focus set by the callback would be lost
  // before the picture is taken.
  if (apply) apply(component);
  settle(options.wait);
  return host.grab();
}

Sheet::Sheet(const Variant& variant, const QString& title) : variant_(variant), root_(std::make_unique<QWidget>()) {
  setLocalizationScope(root_.get(), variant.locale);
  setWindowColour(root_.get(), QColor::fromRgb(palette::canvas));
  column_ = new QVBoxLayout(root_.get());
  column_->setContentsMargins(24, 24, 24, 24);
  column_->setSpacing(10);
  column_->addWidget(textLabel(title, appFont(22, 800), palette::text));
}

// Defined here because the header only forward-declares QWidget, and destroying the unique_ptr
// needs the complete type.
Sheet::~Sheet() = default;

// Replaces cells_, so later cells go below this heading. Earlier sections stay in the column but
// can no longer be added to.
void Sheet::section(const QString& name) {
  auto* label = textLabel(name, appFont(15, 700), palette::text);
  label->setContentsMargins(0, 14, 0, 0);
  column_->addWidget(label);
  auto* cells = new QWidget;
  cells_ = new FlowLayout(cells, 16, 12);
  column_->addWidget(cells);
}

void Sheet::cell(const QString& caption, const QPixmap& picture) {
  // A cell added before the first section opens one with an empty heading, so cells_ is never null
  // below.
  if (!cells_) section(QString());
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* image = new QLabel;
  image->setPixmap(picture);
  column->addWidget(image);
  auto* text = textLabel(caption, appFont(11, 500), palette::mutedText);
  // The caption wraps at the picture's width but gets at least 120: a picture 64 wide allows 120,
  // one 300 wide allows 300.
  text->setMaximumWidth(std::max(picture.width(), 120));
  text->setWordWrap(true);
  column->addWidget(text);
  cells_->addWidget(box);
  ++cellCount_;
}

void Sheet::shot(const QString& caption, const Make& make, const Apply& apply, ShotOptions options) {
  cell(caption, shoot(variant_, make, apply, options));
}

bool Sheet::save(const QString& path) {
  // The number of rows the cells wrap into depends on the width, so the height is asked for the
  // fixed page width.
  const int height = root_->heightForWidth(pageWidth);
  root_->resize(pageWidth, height > 0 ? height : root_->sizeHint().height());
  root_->show();
  settle(std::chrono::milliseconds(10));
  const QPixmap page = root_->grab();
  root_->hide();
  return !page.isNull() && page.save(path, "PNG");
}

}  // namespace corvel::gallery
