/*
 * Checks how a picked image becomes the bytes and extension that are uploaded. Small painters
 * build pictures with known colour counts and compressibility, encoded() turns them into files,
 * and the table in prepares_data() feeds prepares(), which passes each file through
 * prepareImageForUpload() and compares the outcome. Other tests take single points: transparency
 * after a resize, the worker run, height rounding, colour counting, the shorter-wins rule, box
 * averaging and the extension filter. The noise generators use fixed seeds, so the pictures are
 * the same on every run.
 */
#include "app/features/menu/image_preparation.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>

using namespace corvel;

namespace {

// Writes the image into memory in the named format. The buffer writes straight into the byte
// array, which is declared first so that it outlives the buffer. A failed write only logs a
// warning, and the caller then gets whatever bytes were written.
QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) qWarning("cannot write the test image as %s", format);
  return bytes;
}

// A photo-like picture: a smooth gradient with noise, so that it has many colours.
QImage noisyPicture(int width, int height, bool withAlpha = false) {
  QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QRandomGenerator random(42);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The noise is 0 to 23, so red and green peak at 199 + 23 = 222 and blue at 23 * 5 = 115;
      // the masks below never wrap a value.
      const int noise = static_cast<int>(random.bounded(24));
      // With alpha asked for, the left quarter is fully transparent: at width 3200 that is x below
      // 800. Everything else is opaque.
      const int alpha = withAlpha && x < width / 4 ? 0 : 255;
      row[x] = qRgba((x * 200 / width + noise) & 0xFF, (y * 200 / height + noise) & 0xFF, (noise * 5) & 0xFF, alpha);
    }
  }
  return image;
}

// A smooth gradient: many colours, yet easy to compress.
QImage gradientPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = qRgb(x * 255 / width, y * 255 / height, 128);
  }
  return image;
}

// Few colours in flat areas.
QImage flatPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(0x06, 0x7A, 0x82));
  // Integer division sets the band. At height 30 it covers rows 10 to 19, which makes two colours;
  // at height 1 both bounds are 0, so the picture keeps one colour.
  for (int y = height / 3; y < 2 * height / 3; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = qRgb(0xF1, 0xF5, 0xF9);
  }
  return image;
}

// Few colours (16 levels a channel) in coarse noise: its PNG is larger than its JPEG, but not three times.
QImage posterisedNoise(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The column gives 0 to 9 and the noise adds 0 to 2, so the level stays within 0 to 11. With
      // ten steps of green down the rows, that makes at most 12 * 10 = 120 colours.
      const int level = (x * 10 / width + static_cast<int>(random.bounded(3))) & 0x0F;
      row[x] = qRgb(level * 16, ((y * 10 / height) & 0x0F) * 16, level * 16);
    }
  }
  return image;
}

// Grey (few colours) with fine noise, which JPEG smooths away and PNG has to keep.
QImage greyNoise(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The sum runs from 60 - 4 = 56 to 60 + 119 + 59 + 4 = 242, so the bounds are not reached
      // and at most 187 greys occur.
      const int grey = qBound(0, 60 + x * 120 / width + y * 60 / height + static_cast<int>(random.bounded(9)) - 4, 255);
      row[x] = qRgb(grey, grey, grey);
    }
  }
  return image;
}

// Builds a PNG with 16 bits a channel. The largest products, 63 * 1000 and 47 * 1300 = 61100,
// still fit in 16 bits. The top four rows are partly transparent, so the picture has real alpha.
QByteArray sixteenBitPng() {
  QImage image(64, 48, QImage::Format_RGBA64);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixelColor(x, y, QColor::fromRgba64(QRgba64::fromRgba64(x * 1000, y * 1300, 40000, y < 4 ? 30000 : 65535)));
    }
  }
  return encoded(image, "png");
}

// Pads a signature with filler, so that only the leading bytes look like an image. The size is the
// total and must not be below the signature's length: 8 signature bytes and a size of 64 leave 56
// of filler.
QByteArray withSignature(const QByteArray& signature, qsizetype size) {
  QByteArray bytes = signature;
  bytes.append(QByteArray(size - signature.size(), '\x5A'));
  return bytes;
}

// The explicit length of 16 is needed because the header holds zero bytes; without it the array
// would end before the first of them, after 5 bytes.
const QByteArray webpBytes = QByteArray("RIFF\x24\x00\x00\x00WEBPVP8 ", 16) + QByteArray(400, '\x11');
const QByteArray gifBytes = QByteArray("GIF89a", 6) + QByteArray(300, '\x22');

}  // namespace

// What goes up for a picked file: the bytes as picked or a smaller encoding, with its extension.
class ImagePreparationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs prepares() once for each row. A plain literal enters a row as a QString, so the
  // byte column needs an explicit QByteArray. The size is left empty where the picked bytes are
  // expected back, since it is not read then.
  void prepares_data() {
    QTest::addColumn<QByteArray>("picked");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("reencoded");  // 0 the picked bytes, 1 a new encoding, 2 either
    QTest::addColumn<QSize>("size");  // of the re-encoded image

    const QByteArray jpeg = encoded(noisyPicture(300, 200), "jpeg");
    QTest::newRow("jpeg as picked") << jpeg << "Photo.JPEG" << ".jpg" << 0 << QSize();
    QTest::newRow("jpeg named .png") << jpeg << "photo.png" << ".jpg" << 0 << QSize();
    QTest::newRow("jpeg of 6 MB, never decoded") << withSignature("\xFF\xD8\xFF\xE0", 6 * 1000 * 1000) << "big.jpg"
                                                 << ".jpg" << 0 << QSize();
    QTest::newRow("webp") << webpBytes << "dish.WebP" << ".webp" << 0 << QSize();
    QTest::newRow("gif named .jpg") << gifBytes << "anim.jpg" << ".gif" << 0 << QSize();
    // The width is over the limit of 1600, so the height becomes 3000 * 1600 / 4000 = 1200. The
    // transparent quarter rules out JPEG, which has no alpha.
    QTest::newRow("png with alpha 4000 x 3000") << encoded(noisyPicture(4000, 3000, true), "png") << "a.png" << ".png"
                                                << 1 << QSize(1600, 1200);
    QTest::newRow("png photo without alpha") << encoded(noisyPicture(800, 600), "png") << "a.png" << ".jpg" << 1
                                             << QSize(800, 600);
    QTest::newRow("flat png stays png") << encoded(flatPicture(400, 300), "png") << "flat.png" << ".png" << 2
                                        << QSize(400, 300);
    QTest::newRow("few colours, png under 3 x jpeg") << encoded(posterisedNoise(600, 400), "png") << "p.png" << ".png"
                                                     << 1 << QSize(600, 400);
    QTest::newRow("few colours, png over 3 x jpeg") << encoded(greyNoise(600, 400), "png") << "g.png" << ".jpg" << 1
                                                    << QSize(600, 400);
    // The limit is inclusive: a width of 1600 keeps its size, though the file is still encoded
    // anew.
    QTest::newRow("exactly 1600 wide") << encoded(noisyPicture(1600, 400), "png") << "w.png" << ".jpg" << 1
                                       << QSize(1600, 400);
    // The empty extension skips only the exact comparison; prepares() still requires .jpg or .png.
    QTest::newRow("1000 x 5000, the height alone") << encoded(gradientPicture(1000, 5000), "bmp") << "tall.bmp" << ""
                                                   << 1 << QSize(1000, 5000);
    QTest::newRow("bmp re-encoded smaller") << encoded(flatPicture(200, 200), "bmp") << "f.bmp" << ".png" << 1
                                            << QSize(200, 200);
    QTest::newRow("bmp, nothing shorter") << encoded(flatPicture(1, 1), "bmp") << "dot.BMP" << ".bmp" << 0
                                          << QSize();
    QTest::newRow("unknown bytes, no dot") << QByteArray("not an image at all") << "photo" << ".jpg" << 0
                                           << QSize();
    QTest::newRow("unknown bytes, quote in the extension") << QByteArray("not an image") << "a.b\"c" << ".jpg" << 0
                                                           << QSize();
    QTest::newRow("unknown bytes, space in the extension") << QByteArray("not an image") << "a.tar gz" << ".jpg"
                                                           << 0 << QSize();
    QTest::newRow("unknown bytes, own extension") << QByteArray("not an image") << "scan.heic" << ".heic" << 0
                                                  << QSize();
    // Only the signature is right, so the bytes come back as picked. A name without a dot would
    // give .jpg, so the expected .png has to come from the signature.
    QTest::newRow("png that does not decode") << withSignature("\x89PNG\r\n\x1A\n", 64) << "x" << ".png" << 0
                                              << QSize();
    QTest::newRow("16-bit png") << sixteenBitPng() << "deep.png" << ".png" << 1 << QSize(64, 48);
  }

  void prepares() {
    QFETCH(QByteArray, picked);
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QFETCH(int, reencoded);
    QFETCH(QSize, size);
    const PreparedImage prepared = prepareImageForUpload({picked, fileExtensionOf(fileName), 1600});
    if (!extension.isEmpty()) QCOMPARE(prepared.extension, extension);
    // The value 2 accepts both outcomes: unchanged bytes end the test here, and anything else has
    // to pass the checks for a new encoding below.
    if (reencoded == 0 || (reencoded == 2 && prepared.bytes == picked)) {
      QCOMPARE(prepared.bytes, picked);
      return;
    }
    QVERIFY(prepared.bytes.size() < picked.size());
    QVERIFY(prepared.extension == QLatin1String(".jpg") || prepared.extension == QLatin1String(".png"));
    const QImage result = QImage::fromData(prepared.bytes);
    QCOMPARE(result.size(), size);
    QCOMPARE(imageSignatureOf(prepared.bytes),
             prepared.extension == QLatin1String(".jpg") ? ImageSignature::jpeg : ImageSignature::png);
    // A PNG starts with 8 signature bytes, then 4 of chunk length, 4 of chunk type, 4 of width and
    // 4 of height, which puts the bit depth at offset 24. The 16-bit picture must therefore come
    // out with 8 bits a channel.
    if (prepared.extension == QLatin1String(".png")) {
      QCOMPARE(static_cast<int>(prepared.bytes.at(24)), 8);  // bit depth in the header
    }
  }

  // The source is transparent for x below 800, so halving moves that edge to 400. The probes at 10
  // and 1500 lie well away from it, where neighbouring pixels agree on their alpha.
  void alphaSurvivesTheResize() {
    const PreparedImage prepared =
        prepareImageForUpload({encoded(noisyPicture(3200, 200, true), "png"), QStringLiteral(".png"), 1600});
    const QImage result = QImage::fromData(prepared.bytes);
    QCOMPARE(result.size(), QSize(1600, 100));
    QVERIFY(result.hasAlphaChannel());
    QCOMPARE(qAlpha(result.pixel(10, 50)), 0);
    QCOMPARE(qAlpha(result.pixel(1500, 50)), 255);
  }

  // Comparing with the direct call shows that the worker changes nothing; the size check then
  // rules out both being wrong alike, with 500 * 1000 / 2000 = 250 as the height.
  void runsOnAWorkerWithTheSameResult() {
    const QByteArray picked = encoded(noisyPicture(2000, 500), "png");
    const PreparedImage onWorker = test::runTask(runImagePrep(picked, QStringLiteral(".png"), 1000));
    QCOMPARE(onWorker, prepareImageForUpload({picked, QStringLiteral(".png"), 1000}));
    QCOMPARE(QImage::fromData(onWorker.bytes).size(), QSize(1000, 250));
  }

  // The first height is 2 * 1600 / 5000 = 0.64, which has to become 1: cutting off the fraction
  // would leave 0 rows, and so no image.
  void heightRoundsAndStaysAtLeastOne() {
    const PreparedImage prepared =
        prepareImageForUpload({encoded(noisyPicture(5000, 2), "bmp"), QStringLiteral(".bmp"), 1600});
    QCOMPARE(QImage::fromData(prepared.bytes).size(), QSize(1600, 1));
    const PreparedImage rounded =
        prepareImageForUpload({encoded(noisyPicture(3000, 1001), "bmp"), QStringLiteral(".bmp"), 1600});
    QCOMPARE(QImage::fromData(rounded.bytes).size(), QSize(1600, 534));  // 533.87 rounds up
  }

  void countsColours_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("alpha");
    QImage distinct(100, 100, QImage::Format_RGB32);
    // Pixel i sits in column i % 100 and row i / 100, and splitting i over red and green makes
    // each colour unique: 9999 gives red 39 and green 15.
    for (int i = 0; i < 10000; ++i) distinct.setPixel(i % 100, i / 100, qRgb(i >> 8, i & 0xFF, 7));
    QTest::newRow("10 000 colours stop at 8193") << distinct << 8193 << false;
    QImage lateAlpha = distinct.convertToFormat(QImage::Format_ARGB32);
    // This is the last pixel in row order, far past the point where counting colours stops, so the
    // look-out for alpha has to go on after the cap. An opacity of 254 already counts as alpha.
    lateAlpha.setPixel(99, 99, qRgba(1, 2, 3, 254));
    QTest::newRow("alpha after the cap is still seen") << lateAlpha << 8193 << true;
    QImage earlyAlpha = distinct.convertToFormat(QImage::Format_ARGB32);
    // The pixel keeps its red, green and blue of 0, 0, 7 and loses only its opacity, so the number
    // of colours does not change.
    earlyAlpha.setPixel(0, 0, qRgba(0, 0, 7, 0));
    QTest::newRow("alpha first, then the cap") << earlyAlpha << 8193 << true;
    QTest::newRow("flat") << flatPicture(50, 30) << 2 << false;
    QImage sameRgbOtherAlpha(2, 1, QImage::Format_ARGB32);
    sameRgbOtherAlpha.setPixel(0, 0, qRgba(9, 9, 9, 255));
    sameRgbOtherAlpha.setPixel(1, 0, qRgba(9, 9, 9, 10));
    QTest::newRow("alpha is not part of the colour") << sameRgbOtherAlpha << 1 << true;
    // The format has an alpha channel but every pixel is opaque, so the expected answer is no
    // alpha: the pixels decide, not the format.
    QImage wide(4, 1, QImage::Format_RGBA64);
    wide.fill(QColor::fromRgba64(QRgba64::fromRgba64(65535, 0, 0, 65535)));
    QTest::newRow("16 bits a channel read as 8") << wide << 1 << false;
    QImage indexed(3, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 1, 1), qRgb(2, 2, 2)});
    // On an indexed image setPixel takes a position in the colour table, not a colour. Three
    // pixels use two entries, hence two colours.
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    indexed.setPixel(2, 0, 1);
    QTest::newRow("palette") << indexed << 2 << false;
  }

  void countsColours() {
    QFETCH(QImage, image);
    QFETCH(int, colours);
    QFETCH(bool, alpha);
    // The extra parentheses are needed because QCOMPARE is a macro, and the comma inside the
    // braces would otherwise split its argument.
    QCOMPARE(countImageColours(image), (ColourStats{colours, alpha}));
  }

  // A tie at 10 bytes keeps the fallback, and 9 bytes replace both the bytes and the extension. An
  // empty encoding would win on length alone, yet it must lose, or nothing would be left to
  // upload.
  void keepsOnlyWhatIsStrictlyShorter() {
    const PreparedImage fallback{QByteArray(10, 'a'), QStringLiteral(".bmp")};
    QCOMPARE(keepIfSmaller(QByteArray(10, 'b'), QStringLiteral(".png"), fallback), fallback);
    QCOMPARE(keepIfSmaller(QByteArray(11, 'b'), QStringLiteral(".png"), fallback), fallback);
    QCOMPARE(keepIfSmaller(QByteArray(9, 'b'), QStringLiteral(".png"), fallback),
             (PreparedImage{QByteArray(9, 'b'), QStringLiteral(".png")}));
    QCOMPARE(keepIfSmaller(QByteArray(), QStringLiteral(".png"), fallback), fallback);
  }

  // Halving 4 x 2 to 2 x 1 makes each result pixel the mean of a 2 x 2 box. On the left, red is
  // (200 + 100 + 0 + 100) / 4 = 100, green 200 / 4 = 50 and blue 400 / 4 = 100.
  void boxAverages() {
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(0, 0, qRgba(200, 100, 0, 255));
    image.setPixel(1, 0, qRgba(100, 0, 0, 255));
    image.setPixel(0, 1, qRgba(0, 100, 200, 255));
    image.setPixel(1, 1, qRgba(100, 0, 200, 255));
    // The alpha becomes 255 / 4 = 63.75, rounded to 64. The colour is weighted by alpha and stays
    // 40, where a plain mean of the four pixels would give 10.
    image.setPixel(2, 0, qRgba(40, 40, 40, 255));  // with three transparent pixels
    const QImage half = boxResize(image, 2, 1);
    QCOMPARE(half.size(), QSize(2, 1));
    QCOMPARE(half.pixel(0, 0), qRgba(100, 50, 100, 255));
    // A transparent pixel does not darken the colour; it lowers the opacity.
    QCOMPARE(half.pixel(1, 0), qRgba(40, 40, 40, 64));
  }

  // The second column is the text from the last dot on, in lower case; the third is what remains
  // after the filter, which answers .jpg for whatever it does not accept.
  void extensions_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("safe");
    QTest::newRow("upper case") << "Món.JPG" << ".jpg" << ".jpg";
    QTest::newRow("last dot") << "a.tar.gz" << ".gz" << ".gz";
    QTest::newRow("no dot") << "photo" << ".jpg" << ".jpg";
    QTest::newRow("dot only") << "photo." << "." << ".jpg";
    QTest::newRow("quote") << "a.b\"c" << ".b\"c" << ".jpg";
    QTest::newRow("space") << "a.tar gz" << ".tar gz" << ".jpg";
    QTest::newRow("line break") << "a.png\r\nx" << ".png\r\nx" << ".jpg";
    // The longest accepted extension has ten characters after the dot; the next row, with eleven,
    // falls back.
    QTest::newRow("ten letters") << "a.abcdefghij" << ".abcdefghij" << ".abcdefghij";
    QTest::newRow("eleven letters") << "a.abcdefghijk" << ".abcdefghijk" << ".jpg";
    QTest::newRow("not ascii") << "a.ảnh" << ".ảnh" << ".jpg";
    QTest::newRow("digits") << "a.jp2" << ".jp2" << ".jp2";
  }

  void extensions() {
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QFETCH(QString, safe);
    QCOMPARE(fileExtensionOf(fileName), extension);
    QCOMPARE(safeImageExtension(fileExtensionOf(fileName)), safe);
  }
};

CORVEL_TEST(ImagePreparationTest);

#include "tst_image_preparation.moc"
