/*
 * Checks the colours, fonts and icons that the app's user interface is built from. Slots whose
 * names end in _data fill a table, and Qt Test runs the slot of the same name once for each row,
 * which QFETCH reads back. Fixed colours are compared exactly, as #rrggbb text, while colours
 * computed from a hue and a chroma get a small tolerance. The tests that measure the text font
 * call loadAppFonts() themselves, so each can also be run alone.
 */
#include "app/ui/app_fonts.h"
#include "app/ui/app_theme.h"
#include "app/ui/chip_tone.h"
#include "app/ui/icons.h"
#include "app/ui/material_color.h"
#include "app/ui/material_theme.h"
#include "tests/support/test_main.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <cmath>

using namespace corvel;

namespace {

// Compares channel by channel and leaves alpha out. With a tolerance of 2, a red of 0x5a matches
// 0x5c but not 0x5d.
bool closeColors(const QColor& a, const QColor& b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end, as no header carries the class for
// moc.
class ThemeTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void toneColors_data() {
    QTest::addColumn<ChipTone>("tone");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tint");
    QTest::newRow("primary") << ChipTone::primary << "#067a82"
                             << "#05767e"
                             << "#e1eff0";
    QTest::newRow("success") << ChipTone::success << "#16a34a"
                             << "#107d38"
                             << "#e3f4e9";
    QTest::newRow("destructive") << ChipTone::destructive << "#e25c4a"
                                 << "#b23325"
                                 << "#fcebe9";
    QTest::newRow("neutral") << ChipTone::neutral << "#64748b"
                             << "#5d6c82"
                             << "#eceef1";
  }
  void toneColors() {
    QFETCH(ChipTone, tone);
    QFETCH(QString, base);
    QFETCH(QString, text);
    QFETCH(QString, tint);
    QCOMPARE(toneBaseColor(tone).name(), base);
    QCOMPARE(toneTextColor(tone).name(), text);
    QCOMPARE(toneTint(tone).name(), tint);
    // name() gives #rrggbb without alpha, so a translucent tint would pass the comparison above;
    // the tint has to be opaque.
    QCOMPARE(toneTint(tone).alpha(), 255);
  }

  void appThemeIsBuiltOnceWithTheBrandSwatch() {
    const AppTheme& first = appTheme();
    // Comparing addresses, not values, shows that a second call returns the same object, so
    // references to the theme may be kept.
    QCOMPARE(&appTheme(), &first);
    QCOMPARE(first.brightness(), Brightness::light);
    QCOMPARE(first.fontFamily(), QStringLiteral("BeVietnamPro"));
    const AccentSwatch& accent = first.accent();
    QCOMPARE(accent.normal.name(), QStringLiteral("#067a82"));
    QCOMPARE(accent.dark.name(), QStringLiteral("#05686f"));
    QCOMPARE(accent.darkest.name(), QStringLiteral("#044c51"));
    QCOMPARE(accent.lightest.name(), QStringLiteral("#65adb2"));
    QCOMPARE(accent[QStringLiteral("normal")]->name(), QStringLiteral("#067a82"));
    QCOMPARE(accent[QStringLiteral("lightest")]->name(), QStringLiteral("#65adb2"));
    // A name that is no key gives an empty result, not a fallback colour, so callers must test it
    // before dereferencing.
    QVERIFY(!accent[QStringLiteral("medium")].has_value());
    QCOMPARE(AccentSwatch::keys().size(), 7);
    // The palette has to carry the accent's normal shade, or widgets drawn from QPalette would
    // differ from those that use the swatch.
    QCOMPARE(first.palette().color(QPalette::Highlight).name(), QStringLiteral("#067a82"));
  }

  // The lightest face is 500 and the heaviest 800. A weight outside that range takes the nearest
  // end: 400 becomes 500 and 900 becomes 800.
  void eachWeightPicksItsOwnFace_data() {
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("styleName");
    QTest::newRow("400 has no face: 500") << 400 << 500 << "Medium";
    QTest::newRow("500") << 500 << 500 << "Medium";
    QTest::newRow("600") << 600 << 600 << "SemiBold";
    QTest::newRow("700") << 700 << 700 << "Bold";
    QTest::newRow("800") << 800 << 800 << "ExtraBold";
    QTest::newRow("900: 800") << 900 << 800 << "ExtraBold";
  }
  void eachWeightPicksItsOwnFace() {
    QFETCH(int, weight);
    QFETCH(int, face);
    QFETCH(QString, styleName);
    QVERIFY(loadAppFonts());
    // The mapping is checked before the font itself, so a failure shows whether the choice of face
    // or the font matching went wrong.
    QCOMPARE(appFaceWeight(weight), face);
    // QFontInfo describes the font that Qt really matched, not the one asked for, so a face that
    // failed to load shows up here as another family or style.
    const QFontInfo info(appFont(15, weight));
    QCOMPARE(info.family(), QStringLiteral("Be Vietnam Pro"));
    QCOMPARE(info.styleName(), styleName);
    QCOMPARE(info.weight(), face);
    QCOMPARE(info.pixelSize(), 15);
  }

  void theAppsFamilyNameMapsOntoTheFiles() {
    QVERIFY(loadAppFonts());
    // The theme reports the family without spaces, while the font files call it "Be Vietnam Pro".
    // The short name has to resolve to the files, or text styled from the theme would fall back to
    // another font.
    QFont byAppName(QStringLiteral("BeVietnamPro"));
    byAppName.setWeight(QFont::Bold);
    const QFontInfo info(byAppName);
    QCOMPARE(info.family(), QStringLiteral("Be Vietnam Pro"));
    QCOMPARE(info.styleName(), QStringLiteral("Bold"));
    // Vietnamese letters are in the face itself, not borrowed from another font.
    QFont strict = appFont(15, 700);
    // Without this flag Qt may fill in a missing glyph from another family.
    strict.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(strict);
    for (const QChar c : QStringLiteral("ễăơưđỹ")) QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
  }

  void iconsByName() {
    QCOMPARE(iconCodePoint(u"refresh"), std::optional<char32_t>(0xe5d5));
    QCOMPARE(iconCodePoint(u"visibility_off"), std::optional<char32_t>(0xe8f5));
    QVERIFY(!iconCodePoint(u"no_such_icon").has_value());
    const QFontMetrics metrics(iconFont(24));
    QCOMPARE(QFontInfo(iconFont(24)).family(), QStringLiteral("Material Icons"));
    for (const char* name :
         {"refresh", "visibility", "visibility_off", "expand_more", "soup_kitchen", "error_outline"}) {
      const auto code = iconCodePoint(QString::fromLatin1(name));
      QVERIFY2(code.has_value(), name);
      // Having a code is not enough: the icon font must also hold a glyph for it, or the icon
      // would show as an empty box.
      QVERIFY2(metrics.inFontUcs4(*code), name);
    }
    const QImage image = iconPixmap(u"refresh", 24, Qt::black).toImage();
    int inked = 0;
    // Counts the pixels that are more than half opaque. The bounds come from the image itself, as
    // a pixmap may hold more pixels than its nominal 24 by 24.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
    // A blank pixmap counts 0. At one pixel per unit the square has 576 pixels, so 40 asks for
    // about 7 percent of ink.
    QVERIFY2(inked > 40, "the glyph is drawn inside its square");
  }

  // A name is found on its own line only: not as a part of a longer name, nor as a code.
  void iconNamesAreFoundOnTheirOwnLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");  // 0: none
    QTest::newRow("the first line") << "10k" << 0xe951;
    QTest::newRow("the last line") << "zoom_out_map" << 0xe56b;
    // "visibility_off" starts with this name and has the code 0xe8f5, so a search that stops at a
    // prefix could return the wrong icon.
    QTest::newRow("the start of a longer name") << "visibility" << 0xe8f4;
    // "expand_more" is one of the names that end this way.
    QTest::newRow("the end of longer names") << "more" << 0xe619;
    QTest::newRow("only inside names") << "off" << 0;
    QTest::newRow("a code") << "e8f4" << 0;
    QTest::newRow("empty") << "" << 0;
  }
  void iconNamesAreFoundOnTheirOwnLine() {
    QFETCH(QString, name);
    QFETCH(int, code);
    for (int twice = 0; twice < 2; ++twice) {  // the second from what the first found
      const std::optional<char32_t> found = iconCodePoint(name);
      QCOMPARE(found.value_or(0), static_cast<char32_t>(code));
      // The comparison above turns "not found" into 0, so this one makes sure that a missing name
      // is an empty optional and not a code of 0.
      QCOMPARE(found.has_value(), code != 0);
    }
  }

  void tonalPaletteFollowsTheSeedRules() {
    // Material's published blue palette; our solver may differ by a step of rounding.
    const material::Cam16 blue = material::Cam16::fromColor(QColor(0, 0, 255));
    // Only hue and chroma come from the blue; the tone alone sets the lightness, from 0 for black
    // to 100 for white.
    const material::TonalPalette palette{blue.hue, blue.chroma};
    const QList<QPair<int, QRgb>> tones = {{100, 0xffffffff}, {95, 0xfff1efff}, {90, 0xffe0e0ff}, {80, 0xffbec2ff},
                                           {50, 0xff5a64ff},  {40, 0xff343dff}, {20, 0xff0001ac}, {0, 0xff000000}};
    for (const auto& [tone, expected] : tones) {
      const QColor got = palette.tone(tone);
      QVERIFY2(closeColors(got, QColor::fromRgb(expected), 2),
               qPrintable(QStringLiteral("tone %1: %2").arg(tone).arg(got.name())));
    }
  }

  void materialSchemeOfTheBrandSeed() {
    const MaterialTheme theme = materialTheme();
    QVERIFY(theme.useMaterial3);
    QCOMPARE(theme.fontFamily, QStringLiteral("BeVietnamPro"));
    const MaterialColorScheme& s = theme.colorScheme;
    QCOMPARE(s.onPrimary.name(), QStringLiteral("#ffffff"));
    QCOMPARE(s.shadow.name(), QStringLiteral("#000000"));
    const double seedHue = material::Cam16::fromColor(QColor::fromRgb(materialSeedColor)).hue;
    // Pairs each role of the scheme with the tone it must have: primary is at 40, for instance,
    // and the container behind it at 90.
    for (const auto& [color, tone] : {std::pair{s.primary, 40.0},
                                      {s.primaryContainer, 90.0},
                                      {s.onPrimaryContainer, 10.0},
                                      {s.secondary, 40.0},
                                      {s.surface, 99.0},
                                      {s.outline, 50.0},
                                      {s.inversePrimary, 80.0}}) {
      // The lightness is measured on the finished colour, whose channels are rounded to 8 bits, so
      // it lands near the tone and not exactly on it.
      QVERIFY2(std::abs(material::lstarOf(color) - tone) < 1.0, qPrintable(color.name()));
    }
    // Lightness alone would also accept a grey, so the hue is compared with the seed's too, within
    // 3 degrees.
    QVERIFY(std::abs(material::Cam16::fromColor(s.primary).hue - seedHue) < 3.0);
    QCOMPARE(theme.palette().color(QPalette::Highlight), s.primary);
    QCOMPARE(materialTheme().colorScheme.primary, s.primary);
  }
};

CORVEL_TEST(ThemeTest);
#include "tst_theme.moc"
