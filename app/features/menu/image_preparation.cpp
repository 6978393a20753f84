/*
 * Decides whether a picked image goes up as it is or re-encoded, and does the re-encoding.
 * runImagePrep moves the input into a job for a worker thread, where prepareImageForUpload checks
 * the signature, decodes, narrows, counts colours and encodes. A fallback holding the picked bytes
 * is set up first, and every early exit returns it. The steps hand values to each other and signal
 * failure with a null image or empty bytes.
 */
#include "app/features/menu/image_preparation.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <png.h>
#include <unordered_set>
#include <vector>

namespace corvel {
namespace {

// Shared by the count and the choice of format: countImageColours stops just past this number, so
// a colour count can't be compared with a higher limit.
constexpr int manyColours = 8192;
constexpr int jpegQuality = 85;
constexpr int pngDeflateLevel = 6;
// JPEG is chosen over a PNG more than this many times its size, however few colours there are.
constexpr double pngToJpegRatio = 3.0;

QString extensionOfSignature(ImageSignature signature) {
  switch (signature) {
    case ImageSignature::jpeg:
      return QStringLiteral(".jpg");
    case ImageSignature::png:
      return QStringLiteral(".png");
    case ImageSignature::webp:
      return QStringLiteral(".webp");
    case ImageSignature::gif:
      return QStringLiteral(".gif");
    case ImageSignature::other:
      break;
  }
  return {};
}

// libpng calls this many times for one image; the pointer is the array given to png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// Has to exist although it does nothing: given null, libpng falls back to its own flush, which
// takes the pointer for a FILE.
void flushPngBytes(png_structp) {}

// Writes the prepared rows; false when libpng gave up. Kept free of C++ objects with destructors,
// since libpng leaves through longjmp.
bool writePngRows(QByteArray* out, png_bytep* rows, png_uint_32 width, png_uint_32 height, int colourType) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 when set up and non-zero when a libpng call below fails and jumps back here. It
  // therefore has to stand before those calls, and the branch frees both structs.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendPngBytes, flushPngBytes);
  png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_set_compression_level(png, pngDeflateLevel);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

ImageSignature imageSignatureOf(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xD8\xFF")) return ImageSignature::jpeg;
  if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return ImageSignature::png;
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return ImageSignature::gif;
  // RIFF also holds other formats, such as WAV, so the name at bytes 8 to 11 decides.
  if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") return ImageSignature::webp;
  return ImageSignature::other;
}

QString fileExtensionOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return QStringLiteral(".jpg");
  // "Photo.HEIC" gives ".heic". A name ending in a dot gives just ".", which safeImageExtension
  // turns into ".jpg".
  return fileName.mid(dot).toLower();
}

QString safeImageExtension(const QString& extension) {
  static const QRegularExpression allowed(QStringLiteral("^\\.[a-z0-9]{1,10}$"));
  // Upper case does not match, so ".PNG" would become ".jpg"; fileExtensionOf lower-cases
  // beforehand.
  return allowed.match(extension).hasMatch() ? extension : QStringLiteral(".jpg");
}

ColourStats countImageColours(const QImage& image) {
  const QImage pixels = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
  std::unordered_set<QRgb> colours;
  bool many = false;
  bool hasAlpha = false;
  // An opaque image is walked to its last pixel, since only that proves there is no transparency.
  for (int y = 0; y < pixels.height() && !(many && hasAlpha); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb pixel = row[x];
      if (qAlpha(pixel) < 255) hasAlpha = true;
      if (!many) {
        // Opacity is masked off, so one colour at two opacities counts once. Past the limit the
        // set stops growing while the search for alpha goes on.
        colours.insert(pixel & RGB_MASK);
        if (colours.size() > static_cast<std::size_t>(manyColours)) many = true;
      }
      if (many && hasAlpha) break;
    }
  }
  return {static_cast<int>(colours.size()), hasAlpha};
}

PreparedImage keepIfSmaller(const QByteArray& bytes, const QString& extension, const PreparedImage& fallback) {
  // Empty bytes mean that the encoder failed; without the first test they would win as the
  // shortest.
  if (!bytes.isEmpty() && bytes.size() < fallback.bytes.size()) return {bytes, extension};
  return fallback;
}

QImage boxResize(const QImage& image, int width, int height) {
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  QImage target(width, height, QImage::Format_ARGB32);
  // A width or height below 1 gives a null target, so this test also guards the divisions and
  // vector sizes below.
  if (target.isNull() || source.isNull()) return {};
  const int sw = source.width();
  const int sh = source.height();
  // Source columns of each target column: [x0[i], x0[i + 1]), at least one.
  const auto spans = [](int from, int to) {
    std::vector<int> starts(static_cast<std::size_t>(to) + 1);
    // From 10 columns to 4 the starts are 0, 2, 5, 7, 10, so the spans are 2, 3, 2 and 3 wide. The
    // product is taken in 64 bits so that it can't overflow.
    for (int i = 0; i <= to; ++i) starts[static_cast<std::size_t>(i)] = static_cast<int>(qint64(i) * from / to);
    for (int i = 0; i < to; ++i) {
      auto& next = starts[static_cast<std::size_t>(i) + 1];
      // Matters when the target is larger than the source: from 2 to 4 the starts 0, 0, 1, 1, 2
      // become 0, 1, 2, 2, 2. The last spans are then empty, and the clamps on y0 and x0 make them
      // read the last source pixel.
      next = std::min(from, std::max(next, starts[static_cast<std::size_t>(i)] + 1));
    }
    return starts;
  };
  const std::vector<int> xs = spans(sw, width);
  const std::vector<int> ys = spans(sh, height);
  std::vector<quint64> sums(static_cast<std::size_t>(width) * 4);
  std::vector<quint64> counts(static_cast<std::size_t>(width));
  for (int ty = 0; ty < height; ++ty) {
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
    const int y0 = std::min(ys[static_cast<std::size_t>(ty)], sh - 1);
    const int y1 = std::max(y0 + 1, ys[static_cast<std::size_t>(ty) + 1]);
    for (int y = y0; y < y1; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      for (int tx = 0; tx < width; ++tx) {
        const int x0 = std::min(xs[static_cast<std::size_t>(tx)], sw - 1);
        const int x1 = std::max(x0 + 1, xs[static_cast<std::size_t>(tx) + 1]);
        quint64* sum = &sums[static_cast<std::size_t>(tx) * 4];
        for (int x = x0; x < x1; ++x) {
          const QRgb pixel = row[x];
          const quint64 alpha = static_cast<quint64>(qAlpha(pixel));
          sum[0] += alpha;
          // Colours are weighted by opacity so that the hidden colour of a transparent pixel does
          // not bleed in. Opaque red beside transparent black gives red 65025 / 255 = 255 and
          // alpha 255 / 2, rounded to 128.
          sum[1] += alpha * static_cast<quint64>(qRed(pixel));
          sum[2] += alpha * static_cast<quint64>(qGreen(pixel));
          sum[3] += alpha * static_cast<quint64>(qBlue(pixel));
        }
        counts[static_cast<std::size_t>(tx)] += static_cast<quint64>(x1 - x0);
      }
    }
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int tx = 0; tx < width; ++tx) {
      const quint64* sum = &sums[static_cast<std::size_t>(tx) * 4];
      const quint64 count = counts[static_cast<std::size_t>(tx)];
      // Also keeps the colour means from dividing by zero.
      if (sum[0] == 0) {
        out[tx] = 0;  // a transparent pixel
        continue;
      }
      const auto mean = [](quint64 total, quint64 by) { return static_cast<int>((total + by / 2) / by); };
      out[tx] = qRgba(mean(sum[1], sum[0]), mean(sum[2], sum[0]), mean(sum[3], sum[0]), mean(sum[0], count));
    }
  }
  return target;
}

QByteArray encodePaethPng(const QImage& image, bool withAlpha) {
  // Both formats store their bytes in the order PNG expects, whatever the machine's byte order.
  const QImage pixels = image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (pixels.isNull()) return {};
  std::vector<png_bytep> rows(static_cast<std::size_t>(pixels.height()));
  for (int y = 0; y < pixels.height(); ++y) {
    // Rows are passed by pointer because Qt pads them to 4 bytes: 5 RGB pixels take 15 bytes in a
    // row of 16. The pointers are valid only while pixels lives.
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(pixels.constScanLine(y));
  }
  QByteArray out;
  const bool written = writePngRows(&out, rows.data(), static_cast<png_uint_32>(pixels.width()),
                                    static_cast<png_uint_32>(pixels.height()),
                                    withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
  // After a failure the array may hold half a file, so it is dropped.
  return written ? out : QByteArray();
}

QByteArray encodeJpeg85(const QImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, QByteArrayLiteral("jpeg"));
  writer.setQuality(jpegQuality);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) return {};
  return out;
}

PreparedImage prepareImageForUpload(const ImagePrepJob& job) {
  PreparedImage fallback{job.bytes, safeImageExtension(job.extension)};
  try {
    const ImageSignature signature = imageSignatureOf(job.bytes);
    // The content outranks the name: PNG bytes picked as "a.jpg" are labelled ".png".
    if (signature != ImageSignature::other) fallback.extension = extensionOfSignature(signature);
    if (signature == ImageSignature::jpeg || signature == ImageSignature::webp || signature == ImageSignature::gif) {
      return fallback;
    }
    QImage image = QImage::fromData(job.bytes);
    if (image.isNull()) return fallback;
    // 8 bits per channel, whatever the file held (16-bit, palette, grey).
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return fallback;
    // Only the width is limited, and a maxSide of 0 or less turns resizing off. At 1600, a 4000 ×
    // 3000 image becomes 1600 × 1200; for 5000 × 1 the height rounds to 0 and is raised to 1.
    if (job.maxSide > 0 && image.width() > job.maxSide) {
      const int height = std::max(
          1, static_cast<int>(std::lround(double(job.maxSide) * double(image.height()) / double(image.width()))));
      image = boxResize(image, job.maxSide, height);
      if (image.isNull()) return fallback;
    }
    const ColourStats stats = countImageColours(image);
    // JPEG can't hold transparency, so such an image is only tried as PNG.
    if (stats.hasAlpha) return keepIfSmaller(encodePaethPng(image, true), QStringLiteral(".png"), fallback);
    const QByteArray jpeg = encodeJpeg85(image);
    const QByteArray png = encodePaethPng(image, false);
    if (jpeg.isEmpty() && png.isEmpty()) return fallback;
    // With a JPEG of 200 KB and few colours, a 500 KB PNG still wins (not over 600), while a 700
    // KB one loses. With more than 8192 colours the 500 KB PNG loses too, but one of 150 KB wins,
    // being smaller than the JPEG.
    const bool jpegWins = !jpeg.isEmpty() &&
                          (png.isEmpty() || ((stats.colourCount > manyColours ||
                                              double(png.size()) > pngToJpegRatio * double(jpeg.size())) &&
                                             png.size() >= jpeg.size()));
    return jpegWins ? keepIfSmaller(jpeg, QStringLiteral(".jpg"), fallback)
                    : keepIfSmaller(png, QStringLiteral(".png"), fallback);
  } catch (...) {
    return fallback;
  }
}

QCoro::Task<PreparedImage> runImagePrep(QByteArray bytes, QString extension, int maxSide) {
  ImagePrepJob job{std::move(bytes), std::move(extension), maxSide};
  // The job is moved into the call, so the worker has its own, and awaiting the future leaves the
  // calling thread free.
  co_return co_await QtConcurrent::run(prepareImageForUpload, std::move(job));
}

}  // namespace corvel
