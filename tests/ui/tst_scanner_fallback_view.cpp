/*
 * Checks the panel shown in place of the camera picture, both its wording and its looks. A table
 * pairs each camera state with the expected sentence in Vietnamese and English, and one test
 * builds the matching view under that locale and compares the text. A second test shows a view at
 * a fixed size and measures its colours, label position and font.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/palette.h"
#include "app/ui/scanner_fallback_view.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>
#include <memory>
#include <optional>

using namespace corvel;

// Qt Test stores table cells through Qt's meta-type system, so the optional is declared to it. The
// macro specialises a Qt template and therefore stands at global scope.
Q_DECLARE_METATYPE(std::optional<ScannerErrorKind>)

class ScannerFallbackViewTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theSentenceFitsTheCase_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("waitedTooLong");
    // None: the camera is starting.
    QTest::addColumn<std::optional<ScannerErrorKind>>("error");
    QTest::addColumn<QString>("message");
    const QLocale vi(QLocale::Vietnamese);
    const QLocale en(QLocale::English);
    // An empty optional stands for a camera that is still starting; waitedTooLong then picks
    // between the two starting sentences.
    const std::optional<ScannerErrorKind> starting;
    QTest::newRow("waiting, vi") << vi << false << starting << "Đang mở camera… Nếu được hỏi quyền, chọn Cho phép.";
    QTest::newRow("waiting, en") << en << false << starting
                                 << "Opening the camera… If you are asked for permission, choose Allow.";
    QTest::newRow("waited too long, vi")
        << vi << true << starting
        << "Camera vẫn chưa mở được. Dán mã vào ô bên dưới — nếu camera hiện lên thì cứ quét như thường.";
    QTest::newRow("waited too long, en")
        << en << true << starting
        << "The camera still has not opened. Paste the code below — if the camera appears, just scan as usual.";
    // The kind is wrapped in std::optional because a cell must have exactly its column's type; a
    // bare enum value would not match.
    QTest::newRow("unsupported, vi") << vi << false << std::optional(ScannerErrorKind::unsupported)
                                     << "Máy này không có camera dùng được. Dán mã vào ô bên dưới.";
    QTest::newRow("unsupported, en") << en << false << std::optional(ScannerErrorKind::unsupported)
                                     << "This device has no usable camera. Paste the code below.";
    QTest::newRow("denied, vi")
        << vi << false << std::optional(ScannerErrorKind::permissionDenied)
        << "Bạn đã từ chối quyền camera. Bật lại trong phần cài đặt quyền, hoặc dán mã vào ô bên dưới.";
    QTest::newRow("denied, en")
        << en << false << std::optional(ScannerErrorKind::permissionDenied)
        << "You denied camera access. Turn it back on in your permission settings, or paste the code below.";
    QTest::newRow("other, vi") << vi << false << std::optional(ScannerErrorKind::other)
                               << "Không mở được camera. Có thể một ứng dụng khác đang dùng — đóng nó rồi thử lại, "
                                  "hoặc dán mã vào ô bên dưới.";
    QTest::newRow("other, en") << en << false << std::optional(ScannerErrorKind::other)
                               << "The camera could not be opened. Another app may be using it — close that app and "
                                  "try again, or paste the code below.";
  }
  void theSentenceFitsTheCase() {
    QFETCH(QLocale, locale);
    QFETCH(bool, waitedTooLong);
    QFETCH(std::optional<ScannerErrorKind>, error);
    QFETCH(QString, message);
    QWidget sheet;
    setLocalizationScope(&sheet, locale);
    // An error decides the view by itself, so waitedTooLong counts only when the optional is
    // empty. The error is dereferenced only in the branch where it holds a value.
    ScannerFallbackView* view =
        error ? scannerErrorView(&sheet, *error, &sheet) : scannerStartingView(&sheet, waitedTooLong, &sheet);
    QCOMPARE(view->message(), message);
    auto* label = view->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), message);
    // Plain text keeps the label from reading any part of a sentence as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  // A grey panel over the camera's area, the sentence centred 20 px inside it.
  void thePanelFillsTheCameraArea() {
    QWidget sheet;
    setLocalizationScope(&sheet, QLocale(QLocale::English));
    // The unique_ptr owns this view, and as it is declared after the sheet, the view is destroyed
    // first.
    std::unique_ptr<ScannerFallbackView> view(scannerErrorView(&sheet, ScannerErrorKind::unsupported));
    view->resize(320, 240);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QImage picture = view->grab().toImage();
    // The two sampled pixels lie 2 px in from opposite corners of the 320 by 240 view. Both are
    // outside the label, so they show the panel's own background reaching the edges.
    QCOMPARE(picture.pixelColor(2, 2), QColor::fromRgb(palette::surfaceMuted));
    QCOMPARE(picture.pixelColor(317, 237), QColor::fromRgb(palette::surfaceMuted));
    auto* label = view->findChild<QLabel*>();
    // A 20 px margin on every side leaves 320 - 40 = 280 by 240 - 40 = 200 for the label.
    QCOMPARE(label->geometry(), QRect(20, 20, 280, 200));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->font().pixelSize(), 13);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor::fromRgb(palette::mutedText));
  }
};

CORVEL_TEST(ScannerFallbackViewTest);
#include "tst_scanner_fallback_view.moc"
