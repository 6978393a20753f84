/*
 * Checks the small layout and text helpers of the UI against tables of inputs and against geometry
 * measured on real widgets. Sizes are read without showing a window where possible, by resizing or
 * activating a layout directly; only the test that counts paint and layout events shows one. The
 * label tests measure, change the label and measure again, so that a result kept from before the
 * change would be caught. The tinted label is compared with a style-sheet label by the pixels
 * inkOf() finds in both. Tests that alter shared settings, such as link handlers and reduced
 * motion, put them back.
 */
#include "app/ui/app_fonts.h"
#include "app/ui/centred_label.h"
#include "app/ui/color_for_name.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/form_factor.h"
#include "app/ui/initials_of.h"
#include "app/ui/motion_duration.h"
#include "app/ui/open_external_link.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/shrink_to_fit_label.h"
#include "app/ui/tinted_label.h"
#include "tests/support/event_tally.h"
#include "tests/support/test_main.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <limits>
#include <memory>

using namespace corvel;
using namespace std::chrono_literals;

namespace {

// Takes the links that would go to the browser.
class LinkRecorder : public QObject {
  Q_OBJECT
 public:
  // Keeps the links in the order they arrive, so a test can tell one opening from none or two.
  QList<QUrl> opened;
 public Q_SLOTS:
  // QDesktopServices calls this by its name as text, so it must stay a slot named "open" that
  // takes a QUrl.
  void open(const QUrl& url) { opened << url; }
};

// The box around the dark pixels of `view` drawn at its size: where its text shows.
QRect inkOf(QWidget& view) {
  // grab() renders the widget even when it was never shown, so the labels can be compared without
  // a window.
  const QImage image = view.grab().toImage();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Dark means a grey value below 128: black text counts, while a white fill (255) or an
      // #E0E0E0 border (224) does not. Joining a pixel to the empty rectangle gives just that
      // pixel, so the result stays empty when nothing dark is drawn.
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without it.
class LayoutHelpersTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void formFactorByWidth_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<FormFactor>("expected");
    // The limits belong to the larger class: 600 is already tablet and 1024 desktop. The fractions
    // show that widths are not rounded first, as 599.9 would otherwise become 600.
    QTest::newRow("599") << 599.0 << FormFactor::mobile;
    QTest::newRow("599.9") << 599.9 << FormFactor::mobile;
    QTest::newRow("600") << 600.0 << FormFactor::tablet;
    QTest::newRow("1023") << 1023.0 << FormFactor::tablet;
    QTest::newRow("1023.9") << 1023.9 << FormFactor::tablet;
    QTest::newRow("1024") << 1024.0 << FormFactor::desktop;
    // Ordered comparisons with a NaN are false, so this row pins down which class is left when no
    // limit matches.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << FormFactor::mobile;
  }
  void formFactorByWidth() {
    QFETCH(double, width);
    QFETCH(FormFactor, expected);
    QCOMPARE(formFactorForWidth(width), expected);
  }

  void helpersMeasureTheWindowNotTheView() {
    QWidget window;
    window.resize(1100, 500);
    auto* narrow = new QWidget(&window);
    // At 120 pixels the child alone would count as mobile, so a desktop answer can only come from
    // the 1100 pixels of its window.
    narrow->setGeometry(0, 0, 120, 40);
    QCOMPARE(screenWidth(narrow), 1100.0);
    QCOMPARE(formFactorOf(narrow), FormFactor::desktop);
    QVERIFY(isDesktop(narrow) && isWide(narrow) && !isMobile(narrow));
    window.resize(700, 500);
    QCOMPARE(formFactorOf(narrow), FormFactor::tablet);
    QCOMPARE(pickByFormFactor(narrow, 3, 1), 1);  // no tablet value: the mobile one
    // With a tablet value given, the 700 pixel window takes it in place of the mobile one.
    QCOMPARE(pickByFormFactor(narrow, 3, 1, std::optional<int>(2)), 2);
    QCOMPARE(pickByFormFactor(narrow, 880.0, 0.0, std::optional<double>(720.0)), 720.0);
    window.resize(599, 500);
    QVERIFY(isMobile(narrow) && !isWide(narrow));
    QCOMPARE(bottomBarInset(narrow), 78);
  }

  void gridColumns_data() {
    QTest::addColumn<FormFactor>("formFactor");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("minTile");
    QTest::addColumn<int>("columns");
    // Mobile and tablet have a fixed number of columns: 2000 / 340 would allow 5, yet 1 and 2 are
    // expected.
    QTest::newRow("mobile") << FormFactor::mobile << 2000.0 << 340.0 << 1;
    QTest::newRow("tablet") << FormFactor::tablet << 2000.0 << 340.0 << 2;
    // On desktop the width is divided by the smallest tile, rounded down and held between 3 and 6:
    // 700 / 340 gives 2 and is raised to 3, 1400 / 340 gives 4, and 3000 / 340 gives 8 and is
    // lowered to 6.
    QTest::newRow("desktop narrow is held at 3") << FormFactor::desktop << 700.0 << 340.0 << 3;
    QTest::newRow("desktop 1400 / 340") << FormFactor::desktop << 1400.0 << 340.0 << 4;
    QTest::newRow("desktop wide is held at 6") << FormFactor::desktop << 3000.0 << 340.0 << 6;
    QTest::newRow("own minimum") << FormFactor::desktop << 1000.0 << 200.0 << 5;
  }
  void gridColumns() {
    QFETCH(FormFactor, formFactor);
    QFETCH(double, width);
    QFETCH(double, minTile);
    QFETCH(int, columns);
    QCOMPARE(gridColumnsForWidth(formFactor, width, minTile), columns);
  }

  void colorForName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("color");
    // An empty name still gets a colour, the one at index 0. The other rows share index 5, since
    // case and surrounding white space must not change a person's colour.
    QTest::newRow("empty") << "" << 0 << "#1f6f5c";
    QTest::newRow("an") << "an" << 5 << "#7a3b3b";
    QTest::newRow("An with a space") << "An " << 5 << "#7a3b3b";
    QTest::newRow("spaces around") << "  AN\t" << 5 << "#7a3b3b";
  }
  void colorForName() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, color);
    QCOMPARE(colorIndexForName(name), index);
    // The namespace is spelled out because this slot has the same name and would hide the
    // function.
    QCOMPARE(corvel::colorForName(name).name(), color);
  }

  void colorForNameKeepsTheHashIn31Bits() {
    // A long name overflows 32 bits many times over; the masked 64-bit hash stays stable.
    const QString longName = QStringLiteral("Nguyễn Thị Phương Thảo ").repeated(20);
    const int index = colorIndexForName(longName);
    // The lower bound matters as well: a hash that wrapped below zero could leave a negative
    // remainder, which is no index into eight colours.
    QVERIFY(index >= 0 && index < 8);
    QCOMPARE(colorIndexForName(longName.toUpper()), index);
  }

  void initials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // A name without letters to take gives a question mark, so the result is not empty.
    QTest::newRow("only spaces") << "   "
                                 << "?";
    QTest::newRow("empty") << ""
                           << "?";
    QTest::newRow("one word") << "an"
                              << "A";
    // The first letter of the last word comes first, then that of the first word, and words
    // between are passed over: "nguyễn văn an" gives A and N. A single word gives one letter.
    QTest::newRow("last then first") << "nguyễn văn an"
                                     << "AN";
    QTest::newRow("capitalised") << "Nguyễn Văn An"
                                 << "AN";
    QTest::newRow("Vietnamese first letters") << "đặng ánh"
                                              << "ÁĐ";
    // The letter is an e followed by a separate accent, two code points that show as one
    // character. Taking only the first would lose the accent.
    QTest::newRow("combining mark stays whole") << QString::fromUtf8("e\u0301mile") << QString::fromUtf8("E\u0301");
    QTest::newRow("runs of white space") << " \tle \n\n binh "
                                         << "BL";
    // This emoji takes two QChars, so cutting at one would leave half a character.
    QTest::newRow("emoji") << QString::fromUtf8("\U0001F600 an") << QString::fromUtf8("A\U0001F600");
  }
  void initials() {
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(initialsOf(name), initials);
  }

  void motionDurations() {
    QCOMPARE(motionDuration(nullptr, 320ms), 320ms);  // no view: not disabled
    QWidget root;
    auto* child = new QWidget(&root);
    auto* grandchild = new QWidget(child);
    // The reduced motion setting belongs to no widget, so it would carry over into later tests.
    // The value found here is put back at the end.
    const bool before = systemReducedMotion();
    setSystemReducedMotion(false);
    QCOMPARE(motionDuration(grandchild, 320ms), 320ms);
    // The setting on the root reaches the grandchild two levels down and turns any duration into
    // zero.
    setAnimationsDisabled(&root, true);
    QCOMPARE(motionDuration(grandchild, 10000ms), 0ms);
    // The nearest setting wins: the child's own false overrides the root's true for what lies
    // below it.
    setAnimationsDisabled(child, false);
    QCOMPARE(motionDuration(grandchild, 320ms), 320ms);
    // An empty value removes a widget's own setting. With both removed, only the system setting is
    // left to decide.
    setAnimationsDisabled(child, std::nullopt);
    setAnimationsDisabled(&root, std::nullopt);
    setSystemReducedMotion(true);
    QVERIFY(animationsDisabled(grandchild));
    setSystemReducedMotion(before);
  }

  void reverseDurations_data() {
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("reverse");
    // The rows fit two thirds of the forward time, cut down to a multiple of ten: 220 gives 146.7
    // and then 140, 320 gives 213.3 and then 210.
    QTest::newRow("180") << 180 << 120;
    QTest::newRow("220") << 220 << 140;
    QTest::newRow("320") << 320 << 210;
    QTest::newRow("0") << 0 << 0;
  }
  void reverseDurations() {
    QFETCH(int, forward);
    QFETCH(int, reverse);
    QCOMPARE(reverseDurationFor(std::chrono::milliseconds(forward)).count(), reverse);
  }

  void externalLinksOpenOnlyWebAddresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://corvel.vn/dieu-khoan" << true;
    // QUrl turns the scheme into lower case, so an address typed in capitals still counts as a web
    // address.
    QTest::newRow("http, upper case scheme") << "HTTP://corvel.vn" << true;
    QTest::newRow("spaces around") << "  https://corvel.vn  " << true;
    QTest::newRow("not a url") << "không phải địa chỉ" << false;
    QTest::newRow("empty") << "" << false;
    // The right scheme is not enough: without a host there is nothing to open.
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mail") << "mailto:ho-tro@corvel.vn" << false;
    QTest::newRow("custom scheme") << "corvel://orders/1" << false;
  }
  void externalLinksOpenOnlyWebAddresses() {
    QFETCH(QString, text);
    QFETCH(bool, opened);
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    // The file and javascript schemes are caught too, so that a link wrongly let through is
    // recorded here and does not reach the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &recorder, "open");
    bool result = false;
    try {
      result = openExternalLink(text);
    } catch (...) {
      QFAIL("openExternalLink threw");
    }
    // The handlers come off before the checks, because a failing QCOMPARE leaves the function at
    // once and they would still refer to the local recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
    QCOMPARE(result, opened);
    // The returned value and the recorded links are checked separately, so claiming success
    // without opening anything fails as well.
    QCOMPARE(recorder.opened.size(), opened ? 1 : 0);
  }

  void flowLayoutWraps() {
    QWidget host;
    auto* flow = new FlowLayout(&host, 8, 10);
    QList<QWidget*> items;
    for (int i = 0; i < 5; ++i) {
      auto* item = new QWidget;
      item->setFixedSize(100, 30);
      flow->addWidget(item);
      items << item;
    }
    // Three items need 3 * 100 + 2 * 8 = 316 of the 330 pixels and a fourth would need 424, so
    // five items make two rows of 30 with a gap of 10. At 1000 pixels the 532 they need fit in one
    // row.
    QCOMPARE(flow->heightForWidth(330), 30 + 10 + 30);
    QCOMPARE(flow->heightForWidth(1000), 30);
    flow->setGeometry(QRect(0, 0, 330, 70));
    // The third item starts after two items and two gaps, 2 * (100 + 8) = 216, and the fourth
    // opens the second row at 30 + 10 = 40.
    QCOMPARE(items[2]->geometry().topLeft(), QPoint(216, 0));
    QCOMPARE(items[3]->geometry().topLeft(), QPoint(0, 40));
    // A hidden item takes neither room nor gap, so the fourth item moves up to the third place.
    // The layout is invalidated first because the rectangle given to it is the same as before.
    items[1]->hide();
    flow->invalidate();
    flow->setGeometry(QRect(0, 0, 330, 70));
    QCOMPARE(items[3]->geometry().topLeft(), QPoint(216, 0));
  }

  // Markup in a text from outside shows as written: a label of the kit never reads it as rich text.
  void plainLabelsShowMarkupAsWritten() {
    const QString markup = QStringLiteral("<b>Bàn 5</b> &amp; <a href=\"x\">x</a>");
    PlainLabel bare(markup);
    QCOMPARE(bare.textFormat(), Qt::PlainText);
    QCOMPARE(bare.text(), markup);
    // A label given only its text stays on one line, while the one built with a font and colour
    // wraps.
    QVERIFY(!bare.wordWrap());
    PlainLabel styled(markup, appFont(13, 600), palette::mutedText);
    QCOMPARE(styled.textFormat(), Qt::PlainText);
    QVERIFY(styled.wordWrap());
    QCOMPARE(styled.font().pixelSize(), 13);
    QCOMPARE(styled.color(), QColor::fromRgb(palette::mutedText));
    // The disabled colour is checked as well, since a palette keeps it apart and the style could
    // otherwise grey the text out.
    QCOMPARE(styled.palette().color(QPalette::Disabled, QPalette::WindowText), QColor::fromRgb(palette::mutedText));
    // The label is handed over without an owner here, so the test has to delete it.
    std::unique_ptr<QLabel> centred(centredLabel(markup, appFont(15, 600), palette::text));
    QCOMPARE(centred->textFormat(), Qt::PlainText);
    QCOMPARE(centred->alignment(), Qt::AlignHCenter);
  }

  void columnsHaveTheirSpacingAndMarginsOnly_data() {
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("sides");  // left, top, right, bottom
    QTest::newRow("tight") << 0 << QList<int>{0, 0, 0, 0};
    QTest::newRow("spaced") << 12 << QList<int>{0, 0, 0, 0};
    QTest::newRow("padded") << 8 << QList<int>{16, 24, 16, 8};
  }
  void columnsHaveTheirSpacingAndMarginsOnly() {
    QFETCH(int, spacing);
    QFETCH(QList<int>, sides);
    const QMargins margins(sides[0], sides[1], sides[2], sides[3]);
    QWidget owner;
    QVBoxLayout* column = makeColumn(&owner, spacing, margins);
    // Given an owner, makeColumn() also installs the layout on it; the caller does not call
    // setLayout().
    QCOMPARE(owner.layout(), column);
    QCOMPARE(column->spacing(), spacing);
    QCOMPARE(column->contentsMargins(), margins);
    auto* first = new QWidget;
    auto* second = new QWidget;
    first->setFixedSize(40, 20);
    second->setFixedSize(40, 20);
    column->addWidget(first);
    column->addWidget(second);
    // The stretch takes up the spare height, so the two widgets stay at the top with only the
    // spacing between them.
    column->addStretch(1);
    owner.resize(200, 200);
    // The owner is never shown, so the layout has to be run by hand before positions can be read.
    // In the padded row the widgets then start at 24 and at 24 + 20 + 8 = 52.
    column->activate();
    QCOMPARE(first->y(), margins.top());
    QCOMPARE(second->y(), margins.top() + 20 + spacing);
    QCOMPARE(first->x(), margins.left());

    // Without an owner the layout has no parent and belongs to the caller. A single number sets
    // the margin on the four sides.
    std::unique_ptr<QVBoxLayout> loose(makeColumn(nullptr, 4, 6));
    QVERIFY(!loose->parent());
    QCOMPARE(loose->contentsMargins(), QMargins(6, 6, 6, 6));
  }

  void elidedLabelKeepsItsLines() {
    ElidedLabel label(QStringLiteral("Một dòng chữ rất dài cần được cắt bớt ở cuối dòng thứ hai cho vừa ô"));
    label.setMaxLines(2);
    const QStringList lines = label.linesForWidth(120);
    QCOMPARE(lines.size(), 2);
    // The cut is marked with the one-character ellipsis, not with three dots.
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    QVERIFY(label.isElidedAt(120));
    QCOMPARE(label.heightForWidth(120), label.heightForWidth(60));  // never more than two lines
    ElidedLabel shortText(QStringLiteral("Ngắn"));
    shortText.setMaxLines(2);
    // Two lines are a limit and not a fixed count: a text that fits on one yields one.
    QCOMPARE(shortText.linesForWidth(200), QStringList{QStringLiteral("Ngắn")});
    QVERIFY(!shortText.isElidedAt(200));
  }

  // One line is one line's height at every width: a layout of one-line labels needs no height for
  // its width, so that a long list of them is not measured again at each width a layout tries.
  void elidedLabelOfOneLineHasNoHeightForWidth() {
    QWidget box;
    auto* column = makeColumn(&box);
    auto* label = new ElidedLabel(QStringLiteral("Bàn 12 gọi thêm hai ly cà phê sữa đá"), &box);
    column->addWidget(label);
    QVERIFY(!label->hasHeightForWidth());
    QVERIFY(!label->sizePolicy().hasHeightForWidth());
    QVERIFY(!column->hasHeightForWidth());
    QCOMPARE(label->heightForWidth(30), label->sizeHint().height());
    // The size policy has to follow the line count in both directions. A box layout keeps its
    // answer until it is invalidated, so the change must reach the column as well.
    label->setMaxLines(3);
    QVERIFY(label->sizePolicy().hasHeightForWidth());
    QVERIFY(column->hasHeightForWidth());
    // At 60 pixels the text wraps into more lines, while at 2000 it fits on one.
    QVERIFY(column->totalHeightForWidth(60) > column->totalHeightForWidth(2000));
    label->setMaxLines(1);
    QVERIFY(!column->hasHeightForWidth());
  }

  // One line holds the whole text, its line breaks as spaces, when it fits, and is cut to the
  // width with an ellipsis when not, also after a shorter text was measured at that width.
  void elidedLabelOfOneLineFitsItsWidth_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");  // empty: elided
    QTest::newRow("fits") << "" << "12 phút" << 200 << "12 phút";
    QTest::newRow("too wide") << "" << "Bàn 12 gọi thêm hai ly cà phê sữa đá" << 90 << "";
    QTest::newRow("two lines on one") << "" << "Bàn 12\nhai ly" << 300 << "Bàn 12 hai ly";
    QTest::newRow("too wide after a short text") << "Xong" << "Bàn 12 gọi thêm hai ly cà phê sữa đá" << 90 << "";
  }
  void elidedLabelOfOneLineFitsItsWidth() {
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, shown);
    ElidedLabel label(before);
    label.setFont(appFont(13, 500));
    label.setMaxLines(1);
    // The results are dropped on purpose: these two calls make the label measure the earlier text,
    // so that anything it wrongly kept would show up after setText().
    label.linesForWidth(width);
    label.sizeHint();
    label.setText(text);
    const QStringList lines = label.linesForWidth(width);
    QCOMPARE(lines.size(), 1);
    if (!shown.isEmpty()) {
      QCOMPARE(lines.first(), shown);
      QVERIFY(!label.isElidedAt(width));
      return;
    }
    QVERIFY(label.isElidedAt(width));
    QVERIFY(QFontMetricsF(label.font()).horizontalAdvance(lines.first()) <= width);
    // Without its last character, the ellipsis, the line must be the unchanged beginning of the
    // text.
    QVERIFY(text.startsWith(lines.first().chopped(1)));
  }

  // A label measured at a width and then changed lays its text out again at that width.
  void elidedLabelMeasuresAgainAfterAChange_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("text") << 0;
    QTest::newRow("font") << 1;
    QTest::newRow("line count") << 2;
  }

  void elidedLabelMeasuresAgainAfterAChange() {
    QFETCH(int, change);
    ElidedLabel label(QStringLiteral("Bàn 12 gọi thêm hai ly cà phê sữa đá"));
    label.setFont(appFont(13, 500));
    label.setMaxLines(1);
    const int width = 90;
    // These measurements at 90 pixels are the baseline, and whatever the label keeps from them
    // must not survive the change below.
    const QStringList before = label.linesForWidth(width);
    const int heightBefore = label.heightForWidth(width);
    QCOMPARE(label.linesForWidth(width), before);  // asked again: the same lines
    switch (change) {
      case 0:
        label.setText(QStringLiteral("Xong"));
        QCOMPARE(label.linesForWidth(width), QStringList{QStringLiteral("Xong")});
        break;
      // The braces are needed because a variable is declared here and the jump to the next case
      // may not skip its initialisation.
      case 1: {
        label.setFont(appFont(26, 500));
        const QStringList after = label.linesForWidth(width);
        QCOMPARE(after.size(), 1);
        QVERIFY(after.first().size() < before.first().size());  // fewer characters fit
        QVERIFY(label.heightForWidth(width) > heightBefore);
        break;
      }
      default:
        label.setMaxLines(3);
        QVERIFY(label.linesForWidth(width).size() > 1);
        QVERIFY(label.heightForWidth(width) > heightBefore);
        break;
    }
  }

  // A new text of the same width repaints a one-line label and lays nothing out (a ticking text
  // changes every second, in lists of hundreds); a new width asks for a layout, and so does any
  // change of a label of more lines, whose height for a width may change with the same hint.
  void elidedLabelAsksForALayoutOnlyWhenItsHintChanges_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("sameHint");
    QTest::addColumn<bool>("laysOut");
    // The two texts use the same characters in another order, so their widths should match. The
    // next row adds a digit and so needs more room.
    QTest::newRow("same width") << "12 phút" << "21 phút" << 1 << true << false;
    QTest::newRow("wider") << "9 phút" << "10 phút" << 1 << false << true;
    QTest::newRow("same width, two lines") << "12 phút" << "21 phút" << 2 << true << true;
  }
  void elidedLabelAsksForALayoutOnlyWhenItsHintChanges() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, maxLines);
    QFETCH(bool, sameHint);
    QFETCH(bool, laysOut);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* label = new ElidedLabel(before, &window);
    label->setFont(appFont(13, 500));
    label->setMaxLines(maxLines);
    row->addWidget(label);
    row->addStretch(1);
    // The probe shows what hint the new text will have under the same font and line count. This
    // confirms the row's assumption for the font in use before any events are counted.
    ElidedLabel probe(after);
    probe.setFont(label->font());
    probe.setMaxLines(maxLines);
    QCOMPARE(probe.sizeHint() == label->sizeHint(), sameHint);

    test::EventTally paints(QEvent::Paint);
    test::EventTally layouts(QEvent::LayoutRequest);
    label->installEventFilter(&paints);
    // Qt sends a layout request to the parent of the widget whose size hint changed, so it is
    // watched on the window, and painting on the label itself.
    window.installEventFilter(&layouts);
    window.resize(300, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(paints.count > 0);
    // Showing the window brings paint and layout events of its own. They are let through first,
    // and the counters then start from zero.
    QCoreApplication::processEvents();
    paints.count = 0;
    layouts.count = 0;

    label->setText(after);
    QTRY_VERIFY(paints.count > 0);
    // The paint may arrive before a pending layout request. Handling the remaining events makes a
    // count of zero mean that none was asked for.
    QCoreApplication::processEvents();
    QCOMPARE(layouts.count > 0, laysOut);
    // The new text must show whole at the label's present width, so in the wider row the label may
    // not be left too narrow.
    QCOMPARE(label->linesForWidth(label->width()), QStringList{after});
  }

  void shrinkToFitOnlyShrinks() {
    ShrinkToFitLabel label(QStringLiteral("1.250.000đ"));
    const int natural = label.sizeHint().width();
    QCOMPARE(label.scaleForWidth(natural * 2), 1.0);
    // Half of an odd width is rounded down, so the factor may fall a little short of 0.5: 37 of 75
    // pixels gives 0.493.
    QVERIFY(std::abs(label.scaleForWidth(natural / 2) - 0.5) < 0.02);
    QCOMPARE(label.scaleForWidth(0), 0.0);
  }

  // A tinted label with padding takes the room of a label boxed by a style sheet's padding (and
  // border), and its text sits where that label's text sat, whatever the alignment.
  void tintedLabelIsPaddedAsAFramedLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QList<int>>("sides");  // left, top, right, bottom
    QTest::addColumn<bool>("bordered");
    QTest::addColumn<QSize>("extra");  // beyond the size hint, as a layout may give it
    QTest::addColumn<bool>("fontLast");
    const Qt::Alignment leading = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("a bold wrapping count") << QStringLiteral("12×") << appFont(13, 700) << true << leading
                                           << QList<int>{6, 2, 6, 2} << false << QSize(0, 0) << false;
    // The font comes after the padding in this row, so padding worked out for an earlier font
    // would give the wrong size.
    QTest::newRow("its font set after the padding") << QStringLiteral("3×") << appFont(13, 700) << true << leading
                                                    << QList<int>{6, 2, 6, 2} << false << QSize(0, 0) << true;
    // The sides include the border: 13 and 11 stand for a border of 1 with a padding of 12 and 10.
    QTest::newRow("a bordered value stretched wide") << QStringLiteral("Bàn 1") << appFont(14, 400) << false << leading
                                                     << QList<int>{13, 11, 13, 11} << true << QSize(160, 0) << false;
    QTest::newRow("to the right") << QStringLiteral("Bàn 12") << appFont(14, 400) << false
                                  << (Qt::AlignRight | Qt::AlignVCenter) << QList<int>{12, 10, 12, 10} << false
                                  << QSize(40, 0) << false;
    // The extra room must be shared out evenly, so the centred text moves by 15 across and 6 down.
    QTest::newRow("centred") << QStringLiteral("7") << appFont(14, 800) << false << Qt::Alignment(Qt::AlignCenter)
                             << QList<int>{8, 4, 8, 4} << false << QSize(30, 12) << false;
    QTest::newRow("at the top") << QStringLiteral("Ghi chú") << appFont(12, 400) << false
                                << (Qt::AlignLeft | Qt::AlignTop) << QList<int>{6, 2, 6, 2} << false << QSize(0, 20)
                                << false;
  }
  void tintedLabelIsPaddedAsAFramedLabel() {
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(bool, wrapping);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QList<int>, sides);
    QFETCH(bool, bordered);
    QFETCH(QSize, extra);
    QFETCH(bool, fontLast);
    const QMargins padding(sides[0], sides[1], sides[2], sides[3]);
    const int border = bordered ? 1 : 0;
    QLabel framed(text);
    framed.setTextFormat(Qt::PlainText);
    framed.setFont(font);
    framed.setWordWrap(wrapping);
    framed.setAlignment(alignment);
    // A style sheet lists the padding as top, right, bottom, left, unlike the sides of the table.
    // The border is drawn outside the padding, so its width is taken off: sides of 13, 11, 13, 11
    // become 10, 12, 10, 12 pixels.
    framed.setStyleSheet(QStringLiteral("QLabel { background: #FFFFFF; color: #000000; border-radius: 6px; "
                                        "border: %1px solid #E0E0E0; padding: %2px %3px %4px %5px; }")
                             .arg(border)
                             .arg(padding.top() - border)
                             .arg(padding.right() - border)
                             .arg(padding.bottom() - border)
                             .arg(padding.left() - border));
    // A style is normally applied when a widget is first shown. This label is only measured and
    // grabbed, so it is polished by hand.
    framed.ensurePolished();
    const std::optional<QRgb> edge = bordered ? std::optional<QRgb>(0xFFE0E0E0) : std::nullopt;
    TintedLabel tinted(text, CardStyle{.fill = 0xFFFFFFFF, .border = edge, .radius = 6}, 0xFF000000);
    if (!fontLast) tinted.setFont(font);
    tinted.setWordWrap(wrapping);
    tinted.setAlignment(alignment);
    tinted.setPadding(padding);
    if (fontLast) tinted.setFont(font);
    // Equal size hints come first, because both labels are then given the same size and any
    // difference in the ink is one of text position.
    QCOMPARE(tinted.sizeHint(), framed.sizeHint());
    const QSize size = framed.sizeHint() + extra;
    framed.resize(size);
    tinted.resize(size);
    const QRect ink = inkOf(framed);
    // Two empty rectangles would compare as equal, so there must be ink in the reference before it
    // is compared.
    QVERIFY(!ink.isEmpty());
    QCOMPARE(inkOf(tinted), ink);
  }
};

// Both LinkRecorder and the test class carry Q_OBJECT in this .cpp, so the moc output is included
// after them.
CORVEL_TEST(LayoutHelpersTest);
#include "tst_layout_helpers.moc"
