// The kit's motion: the easing curves and springs drawn as graphs, and a field's shake frame by frame.

#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/curves.h"
#include "app/ui/field_frame.h"
#include "app/ui/palette.h"
#include "app/ui/shake_x.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;

// A graph of a curve over t in [0, 1], with the lines y = 0 and y = 1.
class CurveGraph final : public QWidget {
 public:
  // Takes a plain function pointer, so a lambda that captures something cannot be passed. The
  // fixed 180 px fit inside the 200 px of the shots below.
  CurveGraph(qreal (*curve)(qreal), QString name) : curve_(curve), name_(std::move(name)) { setFixedSize(180, 150); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 180 by 150 the plot is 156 by 102. The 24 px above and below hold the 20 px text lines
    // and leave room for a curve that overshoots.
    const QRectF plot(12, 24, width() - 24, height() - 48);
    // Maps curve values to pixels and flips y, because Qt counts y downwards: (0, 0) lands on (12,
    // 126) and (1, 1) on (168, 24). A value of 1.1 comes out at y = 13.8, above the upper line,
    // and is not clipped to the plot.
    auto at = [&](qreal t, qreal y) {
      return QPointF(plot.left() + t * plot.width(), plot.bottom() - y * plot.height());
    };
    painter.setPen(QPen(QColor::fromRgb(palette::outline), 1));
    painter.drawLine(at(0, 0), at(1, 0));
    painter.drawLine(at(0, 1), at(1, 1));
    painter.drawLine(at(0, 0), at(0, 1));
    QPainterPath path(at(0, curve_(0)));
    // The path already starts at t = 0, so the loop begins at 1. With 200 steps over 156 px a
    // segment is under a pixel wide and the curve looks smooth.
    for (int i = 1; i <= 200; ++i) path.lineTo(at(i / 200.0, curve_(i / 200.0)));
    painter.setPen(QPen(QColor::fromRgb(palette::accent), 2));
    painter.drawPath(path);
    painter.setPen(QColor::fromRgb(palette::text));
    painter.setFont(appFont(12, 700));
    painter.drawText(QRectF(0, 0, width(), 20), Qt::AlignLeft | Qt::AlignVCenter, name_);
    painter.setPen(QColor::fromRgb(palette::mutedText));
    painter.setFont(appFont(10.5, 500));
    painter.drawText(QRectF(0, height() - 20, width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("f(0.5) = %1").arg(curve_(0.5), 0, 'f', 3));
  }

 private:
  qreal (*curve_)(qreal);
  QString name_;
};

void curves(Sheet& sheet) {
  sheet.section(sheet.text("Đường cong và lò xo", "Curves and springs"));
  struct Curve {
    qreal (*function)(qreal);
    const char* name;
    const char* caption;
  };
  // The captions repeat the parameters as text only; changing a curve means changing its caption
  // by hand.
  for (const Curve c : {Curve{&easeOutCubicProgress, "ease-out cubic", "cubic (0.215, 0.61, 0.355, 1)"},
                        Curve{&easeInCubicProgress, "ease-in cubic", "cubic (0.55, 0.055, 0.675, 0.19)"},
                        Curve{&pressSpringProgress, "press spring", "mass 1, stiffness 380, ratio 0.82"},
                        Curve{&sheetSpringProgress, "sheet spring", "mass 1, stiffness 220, ratio 0.9"}}) {
    sheet.shot(
        QString::fromLatin1(c.caption),
        [c](QWidget*) { return new CurveGraph(c.function, QString::fromLatin1(c.name)); }, {},
        ShotOptions{.width = 200});
  }
}

void shake(Sheet& sheet) {
  sheet.section(
      sheet.text("Rung ô nhập khi có lỗi mới (ShakeX, 300 ms)", "A field shakes on a new error (ShakeX, 300 ms)"));
  const QString label = sheet.text("Mã bàn", "Table code");
  const QString error = sheet.text("Không tìm thấy bàn", "No such table");
  for (int ms : {0, 50, 100, 150, 200, 300}) {
    // This value feeds the caption only; the picture comes from the field's own animation. At 150
    // ms it is shakeOffset(0.5), and at 300 ms the field is taken to be at rest.
    const qreal offset = ms >= 300 ? 0 : shakeOffset(ms / 300.0);
    sheet.shot(
        QStringLiteral("%1 ms, %2 px").arg(ms).arg(offset, 0, 'f', 1),
        [label](QWidget* host) {
          auto* field = new AppTextField(host);
          field->setLabel(label);
          field->setText(QStringLiteral("B-99"));
          return field;
        },
        [error, ms](QWidget* w) {
          auto* field = static_cast<AppTextField*>(w);
          // The error is set after the field exists without one, so it counts as new and sets off
          // the shake. Freezing has to come second, or the start of the shake would undo it.
          field->setErrorText(error);
          freezeAt(field->frame()->shake()->animation(), std::chrono::milliseconds(ms));
        },
        ShotOptions{.width = 220, .background = QColor::fromRgb(palette::surfaceMuted)});
  }
}

}  // namespace

void motionSection(Sheet& sheet) {
  curves(sheet);
  shake(sheet);
}

}  // namespace corvel::gallery
