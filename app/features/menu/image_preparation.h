#pragma once
// Shrinking a picked photo before it is uploaded. The work runs as one job on a worker thread: the
// job's bytes are copied in and the result copied back, nothing else is shared. JPEG, WebP and GIF
// files go up as they were picked; anything else is decoded, brought to 8 bits per channel, made at
// most maxSide wide with a box average, and encoded as PNG or JPEG, whichever suits it; the new
// bytes are taken only when they are shorter than the picked ones.

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>

namespace corvel {

struct ImagePrepJob {
  QByteArray bytes;   // the picked file's bytes
  QString extension;  // from fileExtensionOf the picked file's name
  int maxSide = 1600;
};

struct PreparedImage {
  QByteArray bytes;
  // ".jpg", ".png", ".webp" or ".gif"; for a format that is none of them and for which nothing
  // shorter was made, the picked file's own extension when it is a dot and 1 to 10 lower-case
  // letters or digits, else ".jpg".
  QString extension;
  friend bool operator==(const PreparedImage&, const PreparedImage&) = default;
};

struct ColourStats {
  int colourCount = 0;  // counting stops at 8193
  bool hasAlpha = false;
  friend bool operator==(const ColourStats&, const ColourStats&) = default;
};

enum class ImageSignature { jpeg, png, webp, gif, other };

// The format of encoded bytes by their first bytes (never through an image plug-in).
ImageSignature imageSignatureOf(const QByteArray& bytes);

// The text from the file name's last "." to its end, lower-cased; ".jpg" for a name without ".".
QString fileExtensionOf(const QString& fileName);

// The extension as it may go into an upload's file name: a "." and 1 to 10 lower-case letters or
// digits as it is, anything else ".jpg".
QString safeImageExtension(const QString& extension);

// Never fails: whatever goes wrong gives the picked bytes (with the extension of their format).
PreparedImage prepareImageForUpload(const ImagePrepJob& job);

// Runs prepareImageForUpload on a worker thread.
[[nodiscard]] QCoro::Task<PreparedImage> runImagePrep(QByteArray bytes, QString extension, int maxSide);

// The distinct colours (red << 16 | green << 8 | blue) up to 8193, and whether a pixel is not
// opaque; the walk stops once both are settled. The image is read as 8-bit ARGB whatever its format.
ColourStats countImageColours(const QImage& image);

// The new bytes with that extension when they are strictly shorter than the fallback's, else the
// fallback.
PreparedImage keepIfSmaller(const QByteArray& bytes, const QString& extension, const PreparedImage& fallback);

// The image averaged down to width × height: each target pixel is the mean of the source pixels it
// covers, weighted by their opacity. Returns ARGB32.
QImage boxResize(const QImage& image, int width, int height);

// PNG with every row Paeth-filtered at deflate level 6; RGBA when withAlpha, else RGB. Empty when
// the encoder fails.
QByteArray encodePaethPng(const QImage& image, bool withAlpha);

// JPEG at quality 85. Empty when the encoder fails.
QByteArray encodeJpeg85(const QImage& image);

}  // namespace corvel
