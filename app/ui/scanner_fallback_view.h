#pragma once
// What the camera area of the join-by-scan sheet shows instead of a picture: a calm grey panel
// with one sentence that ends by pointing to the paste field below. The sentence is in the
// language of the context's text object when the view is made.

#include <QString>
#include <QWidget>

namespace corvel {

// Why a camera scanner could not start.
enum class ScannerErrorKind {
  unsupported,       // the device has no camera the scanner can use
  permissionDenied,  // the user refused the camera
  other,
};

// A panel filled with the muted surface colour, taking the camera's area, with the message
// centred in it (13 px, muted text), 20 px from every side.
class ScannerFallbackView final : public QWidget {
  Q_OBJECT
 public:
  explicit ScannerFallbackView(const QString& message, QWidget* parent = nullptr);

  QString message() const { return message_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString message_;
};

// While the camera starts: the sentence for waiting, or, once the sheet has waited too long for a
// first picture, the one that sends the user to the paste field. `context` gives the language (it
// must be inside a localization scope).
ScannerFallbackView* scannerStartingView(const QWidget* context, bool waitedTooLong, QWidget* parent = nullptr);
// The view the camera scanner shows when it reports an error.
ScannerFallbackView* scannerErrorView(const QWidget* context, ScannerErrorKind error, QWidget* parent = nullptr);

}  // namespace corvel
