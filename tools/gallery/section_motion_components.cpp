// The motion components frame by frame: each picture holds the component's animations at one
// moment. With reduced motion the same moments show what the component does instead (its end state,
// or nothing moving).

#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/motion/animated_check_mark.h"
#include "app/ui/motion/exit_collapse.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/new_item_highlight.h"
#include "app/ui/motion/pulse_fade.h"
#include "app/ui/motion/shimmer_block.h"
#include "app/ui/motion/stagger_scope.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/palette.h"
#include "platform/async/spawn.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// A list row: a tinted card with one line of text.
QWidget* row(const QString& text) {
  auto* card = new QLabel(text);
  card->setTextFormat(Qt::PlainText);
  card->setFont(appFont(13, 600));
  card->setContentsMargins(12, 8, 12, 8);
  // The tint is set through the palette, and a QLabel paints that only when it fills its own
  // background.
  card->setAutoFillBackground(true);
  QPalette colours = card->palette();
  colours.setColor(QPalette::Window, toneTint(ChipTone::neutral));
  colours.setColor(QPalette::WindowText, QColor::fromRgb(palette::text));
  card->setPalette(colours);
  return card;
}

QString frameCaption(int ms) { return QStringLiteral("%1 ms").arg(ms); }

// Holds every motion controller below `root` at `time`.
void freezeAll(QWidget* root, milliseconds time) {
  // The search goes through all levels below the root but does not include the root itself. It
  // finds only controllers that exist at the time of the call, so content added later needs a call
  // of its own.
  for (MotionController* controller : root->findChildren<MotionController*>()) freezeAt(controller, time);
}

void stagger(Sheet& sheet) {
  sheet.section(sheet.text("Danh sách hiện dần (StaggerScope, StaggeredFadeIn)",
                           "Staggered entrance (StaggerScope, StaggeredFadeIn)"));
  // The "%1" is left in the translated text and filled in per row, giving #1040 to #1049 for ten
  // rows.
  const QString item = sheet.text("Đơn #%1", "Order #%1");
  for (int ms : {0, 60, 120, 200, 420}) {
    sheet.shot(
        frameCaption(ms),
        [item](QWidget*) {
          auto* list = new QWidget;
          auto* column = new QVBoxLayout(list);
          column->setContentsMargins(0, 0, 0, 0);
          column->setSpacing(4);
          // The index gives each row its place in the staggered order, so at one frozen moment the
          // rows stand at different stages.
          for (int i = 0; i < 10; ++i) column->addWidget(new StaggeredFadeIn(i, row(item.arg(1040 + i))));
          return new StaggerScope(list);
        },
        [ms](QWidget* scope) { freezeAll(scope, milliseconds(ms)); }, ShotOptions{.width = 180});
  }
  const QString late = sheet.text("Đơn mới #%1", "New order #%1");
  for (int ms : {100, 600}) {
    sheet.shot(
        QStringLiteral("late item, highlight, %1 ms").arg(ms),
        [item](QWidget*) {
          auto* list = new QWidget;
          auto* column = new QVBoxLayout(list);
          column->setContentsMargins(0, 0, 0, 0);
          column->setSpacing(4);
          for (int i = 0; i < 3; ++i) column->addWidget(new StaggeredFadeIn(i, row(item.arg(1040 + i))));
          return new StaggerScope(list);
        },
        [late, ms](QWidget* w) {
          auto* scope = static_cast<StaggerScope*>(w);
          // Holds the first three rows at 1000 ms, well past the last entrance frame of 420 ms
          // above, so that only the late row is still moving.
          freezeAll(scope, 1000ms);
          settle(5ms);  // the first frame passes
          auto* arrival = new StaggeredFadeIn(0, row(late.arg(1050)));
          arrival->setKey(QStringLiteral("1050"));
          arrival->setHighlightNew(true);
          arrival->setHighlightRadius(8);
          // The cast relies on the QVBoxLayout that the build function gave the list. Position 0
          // puts the new row above those already there.
          static_cast<QVBoxLayout*>(scope->content()->layout())->insertWidget(0, arrival);
          // A layout shows a child added to a visible parent only later, from the event loop.
          // Showing it here makes it visible before its controllers are frozen.
          arrival->show();
          // Only the new row is moved to this time; the older ones stay held at 1000 ms.
          freezeAll(arrival, milliseconds(ms));
        },
        ShotOptions{.width = 180});
  }
}

void shimmer(Sheet& sheet) {
  sheet.section(sheet.text("Khung chờ (ShimmerBlock, 3 × 1200 ms)", "Skeleton shimmer (ShimmerBlock, 3 × 1200 ms)"));
  // The first four times lie within the first 1200 ms sweep; 3600 is the end of the third and
  // last.
  for (int ms : {0, 300, 600, 900, 3600}) {
    sheet.shot(
        frameCaption(ms), [](QWidget*) { return new ShimmerBlock(); },
        [ms](QWidget* block) { freezeAll(block, milliseconds(ms)); }, ShotOptions{.width = 200});
  }
}

void exitCollapse(Sheet& sheet) {
  sheet.section(sheet.text("Rời danh sách (ExitCollapse: mờ 140 ms, thu 220 ms)",
                           "Exit (ExitCollapse: fade 140 ms, collapse 220 ms)"));
  const QString above = sheet.text("Bàn 3 · 2 món", "Table 3 · 2 items");
  const QString leaving = sheet.text("Bàn 5 · đã phục vụ", "Table 5 · served");
  const QString below = sheet.text("Bàn 8 · 4 món", "Table 8 · 4 items");
  // Frames of the fade (by its own clock), then of the collapse once the fade has ended.
  struct Frame {
    int fadeMs;
    int collapseMs;  // -1 while fading
  };
  const bool reduced = sheet.variant().reducedMotion;
  // The fade is taken at its start, middle and end, and the collapse at half and at its full 220
  // ms.
  for (const Frame f : {Frame{0, -1}, Frame{70, -1}, Frame{140, -1}, Frame{140, 110}, Frame{140, 220}}) {
    const QString caption = f.collapseMs < 0 ? QStringLiteral("fade %1 ms").arg(f.fadeMs)
                                             : QStringLiteral("collapse %1 ms").arg(f.collapseMs);
    sheet.shot(
        caption,
        [=](QWidget*) {
          auto* list = new QWidget;
          auto* column = new QVBoxLayout(list);
          column->setContentsMargins(0, 0, 0, 0);
          column->setSpacing(4);
          column->addWidget(row(above));
          column->addWidget(new ExitCollapse(row(leaving)));
          column->addWidget(row(below));
          // The stretch takes up spare height at the bottom, so the rows keep their own height and
          // the lower one can move up as the gap closes.
          column->addStretch(1);
          return list;
        },
        [=](QWidget* list) {
          auto* exit = list->findChild<ExitCollapse*>();
          // The exit has to be started before its controllers are set to a time. It runs on its
          // own through spawn, since this function cannot wait for it.
          platform::spawn(exit->runExitAnimation(), QStringLiteral("[gallery] "));
          MotionController* fade = exit->fadeController();
          // With reduced motion the collapse frames end up here too, holding the fade at 140 ms,
          // which is past its 100 ms.
          if (f.collapseMs < 0 || reduced) {  // reduced motion only fades, over 100 ms
            freezeAt(fade, milliseconds(f.fadeMs));
            return;
          }
          fade->setCurrentTime(fade->duration());  // ends the fade; the collapse starts
          // Lets pending events run so that the exit goes on from the ended fade into the collapse
          // before the size controller is frozen.
          settle(1ms);
          // With a duration of 220, the frame at 110 ms sets the clock to 110, and the one at 220
          // ms sets it to 0, where the row is fully collapsed.
          MotionController* size = exit->sizeController();
          // The collapse runs in reverse: its clock counts down from its duration.
          freezeAt(size, milliseconds(size->duration() - f.collapseMs));
        },
        ShotOptions{.width = 200});
  }
}

void checkMarks(Sheet& sheet) {
  sheet.section(sheet.text("Dấu tích (AnimatedCheckMark, 360 ms)", "Check mark (AnimatedCheckMark, 360 ms)"));
  for (int ms : {0, 80, 160, 240, 360}) {
    sheet.shot(
        frameCaption(ms), [](QWidget*) { return new AnimatedCheckMark(64); },
        [ms](QWidget* mark) { freezeAll(mark, milliseconds(ms)); }, ShotOptions{.width = 84});
  }
  // The moment shown, 100 ms, lies inside the 200 ms delay.
  sheet.shot(
      QStringLiteral("delay 200 ms, at 100 ms"),
      [](QWidget*) { return new AnimatedCheckMark(64, QColor::fromRgb(palette::accent), 4, 200ms); },
      [](QWidget* mark) { freezeAll(mark, 100ms); }, ShotOptions{.width = 84});
}

void pulse(Sheet& sheet) {
  sheet.section(sheet.text("Nhấp nháy một lần (PulseFade, 320 ms)", "One pulse (PulseFade, 320 ms)"));
  const QString text = sheet.text("3 đơn mới", "3 new orders");
  for (int ms : {0, 80, 160, 240, 320}) {
    sheet.shot(
        frameCaption(ms), [text](QWidget*) { return new PulseFade(row(text)); },
        [ms](QWidget* w) {
          auto* fade = static_cast<PulseFade*>(w);
          // The build function leaves the trigger unset, so setting it here is the change that
          // starts the pulse. It must come before the freeze, which then holds the running pulse
          // at the wanted time.
          fade->setTrigger(3);
          freezeAll(fade, milliseconds(ms));
        },
        ShotOptions{.width = 160});
  }
}

}  // namespace

// Each call opens its own section and adds its frames, so this order is the order on the sheet.
void motionComponentsSection(Sheet& sheet) {
  stagger(sheet);
  shimmer(sheet);
  exitCollapse(sheet);
  checkMarks(sheet);
  pulse(sheet);
}

}  // namespace corvel::gallery
