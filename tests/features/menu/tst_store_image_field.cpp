#include "app/core/l10n/app_localizations.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/features/menu/store_image_field.h"
#include "app/features/menu/store_image_preview.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "platform/reactive/consumer.h"
#include "tests/features/menu/menu_test_support.h"
#include "tests/features/menu/photo_test_support.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/page_gone.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QNetworkReply>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace corvel;
using corvel::menu_test::demoUploadPath;
using corvel::menu_test::jpegOfSize;
using corvel::menu_test::partsOf;
using corvel::devservice::MultipartPart;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::menu_test::tapWidget;
using corvel::test::HeldRoute;

namespace store_image_field_test {

const QString uploadPattern = QStringLiteral("/stores/:storeId/uploads/:kind");

// What reached the owner, kept apart from it so that it can be read after the owner has gone.
struct OwnerLog {
  QStringList changes;
  // A true marks the start of an upload and a false the end of an attempt. An attempt that ends
  // before an upload starts, such as a cancelled pick, leaves a lone false.
  QList<bool> busy;
};

// Stands for the dish editor: it holds the field and takes its callbacks.
class PhotoOwner : public QWidget {
 public:
  PhotoOwner(StoreImageField::Inputs inputs, StoreImageField::Services services, std::shared_ptr<OwnerLog> log,
             QWidget* parent)
      : QWidget(parent), log_(std::move(log)) {
    setObjectName(QStringLiteral("photo-owner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    // The callbacks capture this and must not run once the owner is destroyed, which
    // pageGoneMidUpload puts to the test. The log is held by a shared pointer, so the test can
    // still read it afterwards.
    inputs.onChanged = [this](QString url) {
      ++calls_;  // touches the owner: a call after it has gone is a use after free
      log_->changes.append(url);
    };
    inputs.onBusyChanged = [this](bool busy) {
      ++calls_;
      log_->busy.append(busy);
    };
    field = new StoreImageField(std::move(inputs), std::move(services), this, this);
    column->addWidget(field);
    column->addStretch();
  }
  // The field is deleted with its parent. The QPointer turns null when the field goes, alone or
  // with the owner, so FieldRig::field can report that there is none.
  QPointer<StoreImageField> field;

 private:
  std::shared_ptr<OwnerLog> log_;
  int calls_ = 0;
};

// The stand-in, a signed-in container with fake platform services, and a window that shows the
// owner with its field.
class FieldRig {
 public:
  // A value that starts with "/" is a path on the stand-in.
  explicit FieldRig(QString value = {}, int width = 800, QLocale locale = QLocale(QLocale::English))
      : fx({platformRegistryProvider.overrideWithValue(&platform.registry())}) {
    if (value.startsWith(QLatin1Char('/'))) value = fx.standIn.apiBaseUrl() + value;
    window = std::make_unique<QWidget>();
    platform::setProviderScope(window.get(), *fx.container);
    setLocalizationScope(window.get(), locale);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    StoreImageField::Inputs inputs;
    inputs.value = std::move(value);
    inputs.storeId = QStringLiteral("store-demo");
    inputs.label = locale.language() == QLocale::English ? QStringLiteral("Photo") : QStringLiteral("Ảnh món");
    owner = new PhotoOwner(std::move(inputs), StoreImageField::servicesOf(*fx.container), log, window.get());
    column->addWidget(owner);
    window->resize(width, 440);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    const std::shared_ptr<QNetworkAccessManager> network = fx.container->read(networkAccessManagerProvider);
    // Counts the photo loads that have ended, failed ones included, since finished is emitted for
    // both. The window is the connection's context, so the counter is not called once the window
    // has been destroyed.
    QObject::connect(network.get(), &QNetworkAccessManager::finished, window.get(), [this](QNetworkReply* reply) {
      if (reply->url().path().startsWith(QStringLiteral("/media/"))) ++photoLoadsEnded_;
    });
  }

  // The photo loads still on their way end first: a load cut off with the network manager would
  // leave its wait behind.
  ~FieldRig() {
    const auto photoLoadsSent = [this] {
      qsizetype sent = 0;
      for (const Request& request : fx.standIn->requests()) {
        sent += request.method == "GET" && request.path.startsWith(QStringLiteral("/media/")) ? 1 : 0;
      }
      return sent;
    };
    const auto previewSettled = [this] {
      return !field() || field()->preview()->shownState() != QLatin1String("loading");
    };
    (void)QTest::qWaitFor([&] { return previewSettled() && photoLoadsEnded_ >= photoLoadsSent(); }, 5000);
  }

  StoreImageField* field() const { return owner ? owner->field.data() : nullptr; }
  test::FakeFileSelector& picker() { return platform.fileSelector(); }
  QList<Request> uploads() { return fx.standIn->requestsTo("POST", demoUploadPath); }
  // The file is put in place before the tap, as the fake selector answers from nextFile. The call
  // does not wait for the upload: tests then wait on the busy log or on a HeldRoute. The field
  // must still exist.
  void pick(const QString& name, const QByteArray& bytes) {
    picker().nextFile = platform::SelectedFile{name, bytes};
    tapWidget(field()->chooseButton());
  }
  QString seededPhoto() const { return served(QStringLiteral("peach-tea.jpg")); }
  // The stand-in's address of a photo of the demo store (served or not).
  QString served(const QString& file) const {
    return fx.standIn.apiBaseUrl() + QStringLiteral("/media/store-demo/menu/") + file;
  }
  // The requests that are not reads.
  int writes() {
    // Wider than uploads(): it also counts a write to another path, which pageGoneMidUpload wants
    // to rule out.
    int count = 0;
    for (const Request& request : fx.standIn->requests()) count += request.method != "GET" ? 1 : 0;
    return count;
  }
  void settle() {
    // Handling one event can queue further ones, so a single pass might stop short. This does not
    // wait for a network reply; tests use QTRY macros or waitForRequest for that.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Members are built in this order and destroyed in reverse. platform has to come before fx,
  // whose override uses its registry, and window after fx, so that the widgets go while the
  // container they work with still exists.
  test::FakePlatform platform;
  test::SignedInStandIn fx;
  std::shared_ptr<OwnerLog> log = std::make_shared<OwnerLog>();
  std::unique_ptr<QWidget> window;
  QPointer<PhotoOwner> owner;

 private:
  qsizetype photoLoadsEnded_ = 0;
};

// Colours run with x and y, and the left fifth is partly transparent with alpha 60 of 255: at
// width 2400 that is x below 480. The result is a real PNG, so the field can decode it and scale
// it down.
QByteArray pngWithAlpha(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x % 256, y % 256, 90, x < width / 5 ? 60 : 255));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(image);
  return bytes;
}

// Sets up one failing attempt.
using FailingAttempt = std::function<void(FieldRig&)>;

}  // namespace store_image_field_test

// A QTest data column needs a type known to the metatype system. The macro has to stand outside
// any namespace, hence the qualified name.
Q_DECLARE_METATYPE(store_image_field_test::FailingAttempt)

using namespace store_image_field_test;

// The photo field in its owner: picking, uploading, removing, the states it shows and what its
// owner hears.
class StoreImageFieldTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void aPickedPhotoIsUploadedAndShown() {
    FieldRig rig;
    QCOMPARE(rig.field()->preview()->shownState(), QStringLiteral("empty"));
    QVERIFY(rig.field()->removeButton()->isHidden());
    // The longer side comes down from 2400 to 1600 and the shorter from 300 to 200, which keeps
    // the shape of 8 to 1. Of the name just the extension survives, in lower case: the part goes
    // up as anh.png.
    rig.pick(QStringLiteral("Món mới.PNG"), pngWithAlpha(2400, 300));
    QTRY_COMPARE(rig.log->busy, (QList<bool>{true, false}));
    QCOMPARE(rig.picker().requests.size(), 1);
    QVERIFY(rig.picker().requests.constFirst().constFirst().contains(QStringLiteral("*.png")));
    QCOMPARE(rig.uploads().size(), 1);
    const MultipartPart part = partsOf(rig.uploads().constFirst()).value(0);
    QCOMPARE(part.fileName, QByteArray("anh.png"));
    QCOMPARE(QImage::fromData(part.data).size(), QSize(1600, 200));  // shrunk before it went up
    QCOMPARE(rig.log->changes.size(), 1);
    const QString url = rig.log->changes.constFirst();
    QVERIFY(url.startsWith(rig.fx.standIn.apiBaseUrl() + QStringLiteral("/media/store-demo/menu/")));
    QCOMPARE(rig.field()->url(), url);
    QCOMPARE(rig.field()->errorText(), QString());
    QVERIFY(!rig.field()->removeButton()->isHidden());
    // The preview loads the address the service answered with.
    QTRY_COMPARE(rig.field()->preview()->shownState(), QStringLiteral("photo"));
    QCOMPARE(rig.field()->preview()->url(), url);
  }

  void theUploadNameFollowsTheFormat_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("sentAs");
    QTest::addColumn<QString>("error");
    // The junk has no known image signature, so the name decides: "scan.heic" keeps heic, while a
    // missing extension, or one with a quote or a space, falls back to jpg. These rows are still
    // uploaded once, and the error text is shown after that.
    const QByteArray junk("not an image");
    QTest::newRow("quote in the name") << "a.b\"c" << junk << QByteArray("anh.jpg")
                                       << "That file isn't a JPG, PNG, GIF or WebP image.";
    QTest::newRow("space in the name") << "a.tar gz" << junk << QByteArray("anh.jpg")
                                       << "That file isn't a JPG, PNG, GIF or WebP image.";
    QTest::newRow("no dot") << "scan" << junk << QByteArray("anh.jpg")
                            << "That file isn't a JPG, PNG, GIF or WebP image.";
    QTest::newRow("own extension") << "scan.heic" << junk << QByteArray("anh.heic")
                                   << "That file isn't a JPG, PNG, GIF or WebP image.";
    // Here the content wins over the name: bytes that begin with GIF89a go up as anh.gif although
    // the file is called .jpg, and in the next row JPEG bytes named .png go up as anh.jpg.
    QTest::newRow("gif named .jpg") << "anim.jpg" << (QByteArray("GIF89a") + QByteArray(200, 'g'))
                                    << QByteArray("anh.gif") << "";
    QTest::newRow("jpeg named .png") << "photo.png" << jpegOfSize(500) << QByteArray("anh.jpg") << "";
  }

  void theUploadNameFollowsTheFormat() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, sentAs);
    QFETCH(QString, error);
    FieldRig rig;
    rig.pick(fileName, bytes);
    QTRY_COMPARE(rig.log->busy, (QList<bool>{true, false}));
    QCOMPARE(rig.uploads().size(), 1);
    const QList<MultipartPart> parts = partsOf(rig.uploads().constFirst());
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0].name, QByteArray("file"));
    QCOMPARE(parts[0].fileName, sentAs);
    QCOMPARE(parts[0].contentType, QByteArray("application/octet-stream"));
    QCOMPARE(parts[0].data, bytes);  // neither decoded nor re-encoded
    QCOMPARE(rig.field()->errorText(), error);
  }

  void aCancelledPickEndsQuietly() {
    FieldRig rig;
    // A selector without a next file acts as a dialog that was cancelled. The owner then hears one
    // false and no true: no upload began, yet it learns that the attempt is over.
    rig.picker().nextFile.reset();
    tapWidget(rig.field()->chooseButton());
    QTRY_COMPARE(rig.log->busy, (QList<bool>{false}));
    QCOMPARE(rig.field()->errorText(), QString());
    QVERIFY(rig.log->changes.isEmpty());
    QVERIFY(rig.uploads().isEmpty());
    QVERIFY(!rig.field()->isBusy());
  }

  void aFailureShowsItsTextAndKeepsTheValue_data() {
    // The attempt column holds a function, because the failures are set up in different places: a
    // queued reply, the size of the file, or the selector itself. The requests column tells
    // failures that came after an upload request from those that ended before one.
    QTest::addColumn<FailingAttempt>("attempt");
    QTest::addColumn<QList<bool>>("busy");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("text");
    QTest::newRow("409") << FailingAttempt([](FieldRig& rig) {
      rig.fx.service().queueReplies("POST", demoUploadPath, {Reply::empty(409)});
      rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
    }) << QList<bool>{true, false} << 1 << "Image storage isn't enabled on the server yet — contact support.";
    // 6,000,000 bytes are over the limit whether 5 MB is counted as 5,000,000 or as 5,242,880.
    // busy still goes through true and false, although no request is sent.
    QTest::newRow("6 MB jpeg, refused here") << FailingAttempt([](FieldRig& rig) {
      rig.pick(QStringLiteral("big.jpg"), jpegOfSize(6 * 1000 * 1000));
    }) << QList<bool>{true, false} << 0 << "Image is too large (max 5 MB).";
    QTest::newRow("429") << FailingAttempt([](FieldRig& rig) {
      rig.fx.service().queueReplies("POST", demoUploadPath, {Reply::empty(429)});
      rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
    }) << QList<bool>{true, false} << 1 << "Too many uploads — try again in a few minutes.";
    // A 201 without image_url is a failure too: there is no address to show or to hand to the
    // owner.
    QTest::newRow("no image_url") << FailingAttempt([](FieldRig& rig) {
      rig.fx.service().queueReplies("POST", demoUploadPath, {Reply::json({{"ok", true}}, 201)});
      rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
    }) << QList<bool>{true, false} << 1 << "Upload failed";
    // busy gets the same lone false as for a cancelled pick; the error text is what tells the two
    // apart.
    QTest::newRow("the file cannot be read") << FailingAttempt([](FieldRig& rig) {
      rig.picker().readFailure = QStringLiteral("cannot read /tmp/x.png: Permission denied");
      tapWidget(rig.field()->chooseButton());
    }) << QList<bool>{false} << 0 << "Upload failed";
  }

  void aFailureShowsItsTextAndKeepsTheValue() {
    QFETCH(FailingAttempt, attempt);
    QFETCH(QList<bool>, busy);
    QFETCH(int, requests);
    QFETCH(QString, text);
    // Starting from a photo makes the kept value checkable: after the failure the address and the
    // Remove button must be as before, and no change may have been reported.
    FieldRig rig(QStringLiteral("/media/store-demo/menu/peach-tea.jpg"));
    attempt(rig);
    QTRY_COMPARE(rig.log->busy, busy);
    QCOMPARE(rig.field()->errorText(), text);
    QVERIFY(rig.field()->findChild<QLabel*>(QStringLiteral("store-image-error"))->isVisible());
    QCOMPARE(rig.uploads().size(), requests);
    QVERIFY(rig.log->changes.isEmpty());
    QCOMPARE(rig.field()->url(), rig.seededPhoto());
    QVERIFY(!rig.field()->removeButton()->isHidden());
    QVERIFY(rig.field()->chooseButton()->isInteractive());
  }

  void theErrorOutlivesRemoveAndACancelledPick() {
    FieldRig rig(QStringLiteral("/media/store-demo/menu/peach-tea.jpg"));
    rig.fx.service().queueReplies("POST", demoUploadPath, {Reply::empty(409)});
    rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
    QTRY_COMPARE(rig.log->busy, (QList<bool>{true, false}));
    const QString error = rig.field()->errorText();
    QVERIFY(!error.isEmpty());

    tapWidget(rig.field()->removeButton());
    // Removing reports one change whose address is empty. It makes no entry in the busy log.
    QCOMPARE(rig.log->changes, QStringList{QString()});
    QCOMPARE(rig.field()->url(), QString());
    QVERIFY(rig.field()->removeButton()->isHidden());
    QCOMPARE(rig.field()->preview()->shownState(), QStringLiteral("empty"));
    QCOMPARE(rig.field()->errorText(), error);

    rig.picker().nextFile.reset();
    tapWidget(rig.field()->chooseButton());
    // The cancelled pick adds a third entry, a lone false. The upload below adds a true and a
    // false, which makes the five entries waited for there.
    QTRY_COMPARE(rig.log->busy, (QList<bool>{true, false, false}));
    QCOMPARE(rig.field()->errorText(), error);

    // A file taken on clears it.
    HeldRoute held(rig.fx.service(), "POST", uploadPattern);
    rig.pick(QStringLiteral("b.jpg"), jpegOfSize(100));
    QVERIFY(held.waitForRequest());
    // The reply is still held here, which shows that the clearing does not wait for the upload to
    // succeed.
    QCOMPARE(rig.field()->errorText(), QString());
    held.release(Reply::json({{"image_url", rig.seededPhoto().toStdString()}}, 201));
    QTRY_COMPARE(rig.log->busy.size(), 5);
    QCOMPARE(rig.field()->errorText(), QString());
    QCOMPARE(rig.log->changes, (QStringList{QString(), rig.seededPhoto()}));
  }

  void whileBusyBothButtonsWaitAndTheRingTurns() {
    FieldRig rig(QStringLiteral("/media/store-demo/menu/peach-tea.jpg"));
    HeldRoute held(rig.fx.service(), "POST", uploadPattern);
    rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
    QVERIFY(held.waitForRequest());
    StoreImageField* field = rig.field();
    QVERIFY(field->isBusy());
    QCOMPARE(rig.log->busy, QList<bool>{true});
    QVERIFY(!field->chooseButton()->isInteractive());
    QVERIFY(!field->removeButton()->isInteractive());
    QCOMPARE(field->preview()->shownState(), QStringLiteral("busy"));
    QVERIFY(field->preview()->ring()->isVisible());
    QCOMPARE(field->preview()->ring()->size(), QSize(28, 28));
    tapWidget(field->chooseButton());  // does nothing while busy
    rig.settle();
    // The count was 1 from the first pick; a 2 would mean that the busy field had opened the file
    // selector again.
    QCOMPARE(rig.picker().requests.size(), 1);

    held.release(Reply::json({{"image_url", rig.seededPhoto().toStdString()}}, 201));
    QTRY_COMPARE(rig.log->busy, (QList<bool>{true, false}));
    QVERIFY(field->chooseButton()->isInteractive());
    QVERIFY(!field->preview()->ring()->isVisible());
    QCOMPARE(field->url(), rig.seededPhoto());
    QTRY_COMPARE(field->preview()->shownState(), QStringLiteral("photo"));
  }

  void aBrokenAddressShowsTheBrokenImage() {
    FieldRig rig;
    rig.field()->setValue(rig.served(QStringLiteral("missing.jpg")));
    QTRY_COMPARE(rig.field()->preview()->shownState(), QStringLiteral("broken"));
    // Remove stays on offer, as the address is still set even though its photo does not load.
    QVERIFY(!rig.field()->removeButton()->isHidden());
  }

  void theOwnersValueIsTakenWhenItDiffers() {
    FieldRig rig(QStringLiteral("/media/store-demo/menu/a.jpg"));
    StoreImageField* field = rig.field();
    // What counts is whether the owner's value differs from the one it gave before, not from what
    // the field holds. Traced: b is given and taken, Remove empties the field, b is given again
    // and changes nothing, then c is given and taken.
    field->setValue(rig.served(QStringLiteral("b.jpg")));
    QCOMPARE(field->url(), rig.served(QStringLiteral("b.jpg")));
    tapWidget(field->removeButton());
    QCOMPARE(field->url(), QString());
    // The same value again is no new value: the removal stands.
    field->setValue(rig.served(QStringLiteral("b.jpg")));
    QCOMPARE(field->url(), QString());
    field->setValue(QString());
    QCOMPARE(field->url(), QString());
    field->setValue(rig.served(QStringLiteral("c.jpg")));
    QCOMPARE(field->url(), rig.served(QStringLiteral("c.jpg")));
    QVERIFY(!field->removeButton()->isHidden());
    QCOMPARE(rig.log->changes, QStringList{QString()});  // only Remove told the owner
  }

  void everyControlHasAName() {
    FieldRig rig(QStringLiteral("/media/store-demo/menu/a.jpg"), 800, QLocale(QLocale::Vietnamese));
    QCOMPARE(rig.field()->chooseButton()->accessibleName(), QStringLiteral("Chọn ảnh"));
    QCOMPARE(rig.field()->removeButton()->accessibleName(), QStringLiteral("Xoá ảnh"));
    QCOMPARE(rig.field()->preview()->accessibleName(), QStringLiteral("Ảnh món"));
    // Changing the scope of a live window has to retranslate the buttons without building the
    // field anew. The preview's name is not checked again, as it is the label that the rig handed
    // in.
    setLocalizationScope(rig.window.get(), QLocale(QLocale::English));
    rig.settle();
    QCOMPARE(rig.field()->chooseButton()->text(), QStringLiteral("Choose file"));
    QCOMPARE(rig.field()->removeButton()->accessibleName(), QStringLiteral("Remove"));
  }

  void thePreviewKeepsItsShape_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("aspectRatio");
    // The box is up to 180 wide and its height is the width divided by the ratio, rounded. In the
    // wide rows that gives 180 x 180 for 1.0, 180 x 101 for 16:9 (from 101.25) and 180 x 240 for
    // 0.75.
    QTest::newRow("wide, square") << 800 << 1.0;
    QTest::newRow("wide, 16:9") << 800 << 16.0 / 9.0;
    QTest::newRow("wide, portrait") << 1280 << 0.75;
    QTest::newRow("narrow") << 120 << 1.0;
  }

  void thePreviewKeepsItsShape() {
    QFETCH(int, width);
    QFETCH(double, aspectRatio);
    // Set up by hand, because FieldRig has no parameter for the aspect ratio and its owner puts
    // margins around the field. The window is declared after platform and fx, so it is destroyed
    // before them.
    test::FakePlatform platform;
    test::SignedInStandIn fx({platformRegistryProvider.overrideWithValue(&platform.registry())});
    QWidget window;
    platform::setProviderScope(&window, *fx.container);
    setLocalizationScope(&window, QLocale(QLocale::English));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    StoreImageField::Inputs inputs;
    inputs.aspectRatio = aspectRatio;
    inputs.storeId = QStringLiteral("store-demo");
    auto* field = new StoreImageField(inputs, StoreImageField::servicesOf(*fx.container), &window, &window);
    column->addWidget(field);
    window.resize(width, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int boxWidth = std::min(field->width(), 180);
    QTRY_COMPARE(field->preview()->size(), QSize(boxWidth, qRound(boxWidth / aspectRatio)));
  }

  // The owner taken away, or only the field, while the upload is on its way.
  void pageGoneMidUpload_data() {
    QTest::addColumn<bool>("ownerGoes");
    QTest::addColumn<Reply>("reply");
    const Reply success = Reply::json({{"image_url", "https://127.0.0.1:1/media/store-demo/menu/new.jpg"}}, 201);
    const Reply failure = Reply::error(409, QStringLiteral("IMAGE_STORAGE_OFF"), QStringLiteral("off"));
    QTest::newRow("owner closed, upload succeeds") << true << success;
    QTest::newRow("owner closed, upload fails") << true << failure;
    QTest::newRow("field gone, upload succeeds") << false << success;
    QTest::newRow("field gone, upload fails") << false << failure;
  }

  void pageGoneMidUpload() {
    QFETCH(bool, ownerGoes);
    QFETCH(Reply, reply);
    FieldRig rig(QStringLiteral("/media/store-demo/menu/peach-tea.jpg"));
    HeldRoute held(rig.fx.service(), "POST", uploadPattern);
    rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
    QVERIFY(held.waitForRequest());
    QCOMPARE(rig.log->busy, QList<bool>{true});

    const std::shared_ptr<QNetworkAccessManager> network = rig.fx.container->read(networkAccessManagerProvider);
    bool landed = false;
    // watch is declared after landed, so it is destroyed first and cuts the connection before the
    // flag that the lambda writes to goes out of scope.
    const QObject watch;
    QObject::connect(network.get(), &QNetworkAccessManager::finished, &watch, [&landed](QNetworkReply* finished) {
      if (finished->url().path() == demoUploadPath) landed = true;
    });
    if (ownerGoes) {
      // Deleting the owner takes the field along as its child. The other branch deletes just the
      // field and leaves the owner there to hear that the attempt has ended.
      delete rig.owner.data();
    } else {
      delete rig.field();
    }
    QVERIFY(!rig.field());
    held.release(reply);
    // Without this wait the checks below could pass simply because the reply had not arrived yet.
    // The two settle calls then let work that follows from the reply run.
    QTRY_VERIFY(landed);
    rig.settle();
    rig.settle();

    // Nothing reached a closed owner; an owner still there hears the end of the attempt only.
    QCOMPARE(rig.log->busy, ownerGoes ? QList<bool>{true} : (QList<bool>{true, false}));
    QVERIFY(rig.log->changes.isEmpty());
    QCOMPARE(rig.uploads().size(), 1);
    // One write in total: after the page had gone there was neither a repeated upload nor a
    // request of another kind.
    QCOMPARE(rig.writes(), 1);
  }

  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        // The names carry language and width, for example photo-en-390-idle.png and
        // photo-vi-1280-broken.png.
        const QString name = QStringLiteral("%1/photo-%2-%3").arg(folder, locale.bcp47Name()).arg(width);
        {
          // Each block has a rig of its own, so the error of the first does not carry over into
          // the pictures of the second, and the first rig's photo loads have been waited for by
          // then.
          FieldRig rig({}, width, locale);
          rig.settle();
          rig.window->grab().save(name + QStringLiteral("-idle.png"));
          HeldRoute held(rig.fx.service(), "POST", uploadPattern);
          rig.pick(QStringLiteral("a.jpg"), jpegOfSize(100));
          QVERIFY(held.waitForRequest());
          rig.settle();
          rig.window->grab().save(name + QStringLiteral("-busy.png"));
          // Ending the held upload with a 409 lets this one rig give the idle, the busy and the
          // error picture in turn.
          held.release(Reply::empty(409));
          QTRY_VERIFY(!rig.field()->errorText().isEmpty());
          rig.settle();
          rig.window->grab().save(name + QStringLiteral("-error.png"));
        }
        {
          FieldRig rig({}, width, locale);
          rig.field()->setValue(rig.seededPhoto());
          QTRY_COMPARE(rig.field()->preview()->shownState(), QStringLiteral("photo"));
          rig.settle();
          rig.window->grab().save(name + QStringLiteral("-photo.png"));
          rig.field()->setValue(rig.served(QStringLiteral("missing.jpg")));
          QTRY_COMPARE(rig.field()->preview()->shownState(), QStringLiteral("broken"));
          rig.settle();
          rig.window->grab().save(name + QStringLiteral("-broken.png"));
        }
      }
    }
  }
};

CORVEL_TEST(StoreImageFieldTest);

#include "tst_store_image_field.moc"
