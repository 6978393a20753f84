// The kit's painters and marks: the check mark at a few progress values, the dashed outline, the
// brand mark and wordmark (coloured and white), and the G mark of the Google sign-in.

#include "app/ui/painters/brand_mark.h"
#include "app/ui/painters/brand_mark_painter.h"
#include "app/ui/painters/brand_wordmark.h"
#include "app/ui/painters/check_mark_painter.h"
#include "app/ui/painters/dashed_circle_painter.h"
#include "app/ui/painters/google_logo_mark.h"
#include "app/ui/palette.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel::gallery {
namespace {

// A fixed-size box painted by a painter of the kit.
class PaintBox final : public QWidget {
 public:
  using Paint = std::function<void(QPainter&, const QSizeF&)>;
  // A bare QWidget has no size hint, so without the fixed size a layout could shrink the box to
  // nothing.
  PaintBox(QSize size, Paint paint) : paint_(std::move(paint)) { setFixedSize(size); }

 protected:
  // Runs on every repaint, so the callback must give the same picture each time. It receives the
  // box's size as its drawing area and need not know the widget.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter, QSizeF(size()));
  }

 private:
  // Must hold a callable, since paintEvent calls it without checking; an empty std::function would
  // throw there.
  Paint paint_;
};

// Items side by side on a background.
QWidget* strip(const QList<QWidget*>& items, const QColor& background = {}) {
  auto* box = new QWidget;
  // A default QColor is invalid, which serves here as "no background" and leaves the box unfilled.
  if (background.isValid()) {
    // A plain child widget does not fill itself from its palette unless this is on; the colour set
    // below would otherwise have no effect.
    box->setAutoFillBackground(true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, background);
    box->setPalette(colours);
  }
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(14);
  // Centring puts items of different heights, such as 96, 48 and 24, on one middle line.
  for (QWidget* item : items) row->addWidget(item, 0, Qt::AlignVCenter);
  // Keeps the items at the left. Three marks of 96, 48 and 24 with two gaps of 14 and margins of
  // 10 need 216, so in a shot 240 wide the stretch gets 24.
  row->addStretch(1);
  return box;
}

void painters(Sheet& sheet) {
  sheet.section(sheet.text("Hình vẽ (CheckMarkPainter, DashedCirclePainter)",
                           "Painters (CheckMarkPainter, DashedCirclePainter)"));
  // Covers both ends and two steps between. The number is formatted in its shortest form, so the
  // names read "progress 0", "progress 0.3" and so on.
  for (qreal progress : {0.0, 0.3, 0.6, 1.0}) {
    sheet.shot(
        QStringLiteral("check mark, progress %1").arg(progress),
        [progress](QWidget*) {
          // Progress is copied into the inner lambda too, because painting happens after the
          // factory has returned.
          return strip({new PaintBox(QSize(56, 56), [progress](QPainter& p, const QSizeF& s) {
            CheckMarkPainter(QColor::fromRgb(palette::success), 4, progress).paint(p, s);
          })});
        },
        {}, ShotOptions{.width = 96});
  }
  sheet.shot(
      QStringLiteral("dashed: 40 × 40, 100 × 30"),
      [](QWidget*) {
        // Captures nothing and takes its size from the box, so the same code draws both the square
        // and the wide outline.
        const auto dashed = [](QPainter& p, const QSizeF& s) {
          DashedCirclePainter(QColor::fromRgb(palette::mutedText)).paint(p, s);
        };
        return strip({new PaintBox(QSize(40, 40), dashed), new PaintBox(QSize(100, 30), dashed)});
      },
      {}, ShotOptions{.width = 200});
}

void marks(Sheet& sheet) {
  sheet.section(sheet.text("Nhận diện (BrandMark, BrandWordmark, GoogleLogoMark)",
                           "Marks (BrandMark, BrandWordmark, GoogleLogoMark)"));
  sheet.shot(
      QStringLiteral("brand mark: painter, 96 / 48 / 24"),
      [](QWidget*) {
        QList<QWidget*> items;
        for (int side : {96, 48, 24}) {
          // The size reaches the painter through the callback, so the lambda need not capture the
          // side. Until strip() adds the boxes to its layout, they have no parent.
          items << new PaintBox(QSize(side, side),
                                [](QPainter& p, const QSizeF& s) { BrandMarkPainter(false).paint(p, s); });
        }
        return strip(items);
      },
      {}, ShotOptions{.width = 240});
  sheet.shot(
      QStringLiteral("BrandMark (white) on brand"),
      [](QWidget*) {
        return strip({new BrandMark(72, true), new BrandMark(36, true)}, QColor::fromRgb(palette::accent));
      },
      {}, ShotOptions{.width = 160});
  sheet.shot(
      QStringLiteral("wordmark 40 / 24"),
      [](QWidget*) {
        return strip({new BrandWordmark(40), new BrandWordmark(24)});
      },
      {}, ShotOptions{.width = 260});
  sheet.shot(
      QStringLiteral("wordmark, white"),
      [](QWidget*) {
        // The text colour serves as a backdrop here, so that the white versions can be seen.
        return strip({new BrandMark(36, true), new BrandWordmark(32, true)}, QColor::fromRgb(palette::text));
      },
      {}, ShotOptions{.width = 220});
  sheet.shot(
      QStringLiteral("Google G: 40 / 20"),
      [](QWidget*) {
        return strip({new GoogleLogoMark(40), new GoogleLogoMark(20)});
      },
      {}, ShotOptions{.width = 120});
}

}  // namespace

// The painters come first on the page, then the marks; each helper opens its own section.
void paintersSection(Sheet& sheet) {
  painters(sheet);
  marks(sheet);
}

}  // namespace corvel::gallery
