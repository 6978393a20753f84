#include "app/auth/token_store.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/net/api_client_provider.h"
#include "app/features/menu/image_error_text.h"
#include "app/features/menu/image_upload_service.h"
#include "app/features/menu/image_upload_service_provider.h"
#include "platform/http/http_error.h"
#include "platform/http/multipart_form.h"
#include "tests/features/menu/photo_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <functional>

using namespace corvel;
using corvel::menu_test::demoUploadPath;
using corvel::menu_test::jpegOfSize;
using corvel::menu_test::partsOf;
using corvel::devservice::MultipartPart;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::runTask;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using nlohmann::json;

using MakeError = std::function<std::exception_ptr()>;
// Test columns pass their values through Qt's meta-type system, so the factory type is declared to
// it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MakeError)

namespace {

// Builds the error that a reply with this status would lead to, without any network. A body of
// nullptr becomes a JSON null, so only the status is left to choose a text.
std::exception_ptr httpFailure(int status, const json& body) {
  HttpResponse response;
  response.status = status;
  response.body = body;
  return std::make_exception_ptr(
      HttpError(HttpErrorType::badReply, HttpRequest{}, QStringLiteral("bad reply"), std::move(response)));
}

json errorBody(const char* code) { return json{{"error", {{"code", code}, {"message", "m"}}}}; }

}  // namespace

// uploadStoreImage against the stand-in: the one part it sends, the limits checked before any
// request, the replay after a refresh, and the replies it refuses.
class ImageUploadTest : public test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<const ImageUploadService> service() const { return fx->container->read(imageUploadServiceProvider); }
  // Lists only the POST requests to the demo store's upload path, in the order sent; a token
  // refresh or a GET does not show up here.
  QList<Request> uploads() const { return fx->service().requestsTo("POST", demoUploadPath); }

 private Q_SLOTS:
  // The sent name is always anh plus an extension. Ordinary extensions are kept, while one with a
  // quote, a space or a line break is replaced by .jpg, since such characters could break out of
  // the quoted file name in the part's header.
  void sendsOneFilePart_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("jpg") << ".jpg" << "anh.jpg";
    QTest::newRow("webp") << ".webp" << "anh.webp";
    QTest::newRow("own extension") << ".heic" << "anh.heic";
    QTest::newRow("quote") << ".b\"c" << "anh.jpg";
    QTest::newRow("space") << ".tar gz" << "anh.jpg";
    QTest::newRow("line break") << ".png\r\nX-Evil: 1" << "anh.jpg";
  }

  void sendsOneFilePart() {
    QFETCH(QString, extension);
    QFETCH(QString, fileName);
    const QByteArray bytes = jpegOfSize(2048);
    const QString url = runTask(uploadStoreImage(service(), bytes, extension, QStringLiteral("store-demo")));
    QCOMPARE(uploads().size(), 1);
    const Request sent = uploads().constFirst();
    QVERIFY(sent.query.isEmpty());
    // Neither the query nor the form may carry a request id: the file is the only thing sent.
    QVERIFY(!sent.body.contains("client_request_id"));
    const QList<MultipartPart> parts = partsOf(sent);
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0].name, QByteArray("file"));
    QCOMPARE(QString::fromUtf8(parts[0].fileName), fileName);
    QCOMPARE(parts[0].contentType, QByteArray("application/octet-stream"));
    QCOMPARE(parts[0].data, bytes);
    // The address the stand-in answered with serves the stored bytes.
    QVERIFY(url.startsWith(fx->standIn.apiBaseUrl() + QStringLiteral("/media/store-demo/menu/")));
    const QList<Request> before = fx->service().requests();
    // Only the path of the returned address is used, so the client adds its own base address. The
    // served type is image/jpeg even in the .webp and .heic rows, because the bytes are a JPEG
    // whatever the name says.
    const HttpResponse served = runTask(fx->container->read(apiClientProvider)->get(QUrl(url).path()));
    QCOMPARE(served.status, 200);
    QCOMPARE(served.headers.value("Content-Type"), std::optional<QByteArray>("image/jpeg"));
  }

  void theLimitIsCheckedBeforeAnyRequest_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("sent");
    // The limit is 5 * 1024 * 1024 = 5242880 bytes and is inclusive, so one byte more is the
    // smallest size refused. The 6 MB row is decimal, 6000000 bytes, and is over the limit too.
    QTest::newRow("5 MiB exactly") << qsizetype(5242880) << true;
    QTest::newRow("one byte more") << qsizetype(5242881) << false;
    QTest::newRow("6 MB") << qsizetype(6000000) << false;
  }

  void theLimitIsCheckedBeforeAnyRequest() {
    QFETCH(qsizetype, size);
    QFETCH(bool, sent);
    try {
      // 5 MiB through TLS takes its time under the sanitizers.
      const QString url = runTask(uploadStoreImage(service(), jpegOfSize(size), QStringLiteral(".jpg"),
                                                   QStringLiteral("store-demo")),
                                  std::chrono::seconds(40));
      // Reaching this line means the upload went through, so a row that expects a refusal fails
      // here.
      QVERIFY(sent);
      QVERIFY(!url.isEmpty());
      QCOMPARE(partsOf(uploads().constFirst()).constFirst().data.size(), size);
    } catch (const ImageTooLarge& tooLarge) {
      QVERIFY(!sent);
      QCOMPARE(tooLarge.size(), size);
      QCOMPARE(tooLarge.text(), QStringLiteral("ImageTooLarge(%1 > 5242880 byte)").arg(size));
      QVERIFY(uploads().isEmpty());
    } catch (const std::exception& other) {
      // Handlers are tried in order, so this one takes only what is not ImageTooLarge and reports
      // its message as the failure.
      QFAIL(other.what());
    }
  }

  void anEmptyStoreIdSendsNothing() {
    try {
      (void)runTask(uploadStoreImage(service(), jpegOfSize(100), QStringLiteral(".jpg"), QString()));
      QFAIL("an empty store id was sent");
    } catch (const ImageUploadArgumentError& error) {
      QCOMPARE(error.name(), QStringLiteral("storeId"));
      QCOMPARE(error.message(), QStringLiteral("mã quán rỗng"));
    }
    // This looks at all requests, not just uploads, so even a call to another path would fail the
    // test.
    QVERIFY(fx->service().requests().isEmpty());
  }

  void aRefreshReplaysTheWholeForm() {
    const QString refresh =
        fx->service().state().issueRefreshToken(QString::fromLatin1(test::StandIn::demoStaffId));
    (void)runTask(fx->stores.tokens->saveTokens(fx->standIn.issueToken(), refresh));
    fx->service().queueReplies(
        "POST", demoUploadPath,
        {Reply::error(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("The access token has expired"))});
    const QByteArray bytes = jpegOfSize(300 * 1024);
    const QString url = runTask(uploadStoreImage(service(), bytes, QStringLiteral(".jpg"), QStringLiteral("store-demo")));
    QVERIFY(!url.isEmpty());
    const QList<Request> sent = uploads();
    // Two uploads and one refresh are the exact counts: fewer would mean no replay, more a loop.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(fx->service().requestsTo("POST", QStringLiteral("/auth/refresh")).size(), 1);
    // A replay that still carried the old token would just be refused again, so the two must
    // differ.
    QVERIFY(sent[1].bearerToken() != sent[0].bearerToken());
    const QList<MultipartPart> first = partsOf(sent[0]);
    const QList<MultipartPart> replayed = partsOf(sent[1]);
    QCOMPARE(replayed.size(), 1);
    QCOMPARE(first.size(), 1);
    QCOMPARE(replayed[0].name, first[0].name);
    QCOMPARE(replayed[0].fileName, first[0].fileName);
    QCOMPARE(replayed[0].contentType, first[0].contentType);
    // Each attempt is compared with the original 307200 bytes. A form whose data was used up by
    // the first attempt would show here as an empty or shortened file.
    QCOMPARE(replayed[0].data, bytes);
    QCOMPARE(first[0].data, bytes);
  }

  // The rows fall into two groups. An error status reaches the caller as an HttpError; a
  // successful status whose body gives no usable image_url becomes an ImageUploadFormatError, and
  // the last column tells which to expect.
  void refusedReplies_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("formatError");
    QTest::newRow("409") << Reply::empty(409) << "Image storage isn't enabled on the server yet — contact support."
                         << false;
    QTest::newRow("413 without a code") << Reply::empty(413) << "Image is too large (max 5 MB)." << false;
    QTest::newRow("429") << Reply::empty(429) << "Too many uploads — try again in a few minutes." << false;
    QTest::newRow("418") << Reply::empty(418) << "Upload failed" << false;
    QTest::newRow("no image_url") << Reply::json(json{{"url", "https://x/y.jpg"}}, 201) << "Upload failed" << true;
    QTest::newRow("empty image_url") << Reply::json(json{{"image_url", ""}}, 201) << "Upload failed" << true;
    QTest::newRow("image_url not a text") << Reply::json(json{{"image_url", 5}}) << "Upload failed" << true;
    // The whole body is one JSON string, not an object, so there is no field to look up, even
    // though the text is an address.
    QTest::newRow("a bare text") << Reply::json(json("https://x/y.jpg")) << "Upload failed" << true;
    QTest::newRow("no body") << Reply::empty(204) << "Upload failed" << true;
  }

  void refusedReplies() {
    QFETCH(Reply, reply);
    QFETCH(QString, text);
    QFETCH(bool, formatError);
    const QByteArray body = reply.body;
    fx->service().queueReplies("POST", demoUploadPath, {reply});
    std::exception_ptr failure;
    try {
      (void)runTask(uploadStoreImage(service(), jpegOfSize(64), QStringLiteral(".jpg"), QStringLiteral("store-demo")));
    } catch (const ImageUploadFormatError& error) {
      QVERIFY(formatError);
      QCOMPARE(error.message(), QStringLiteral("trả lời tải ảnh thiếu image_url"));
      // The error keeps what the server sent. The 204 row has no body, so there is nothing to keep
      // and the check is skipped.
      if (!body.isEmpty()) QVERIFY(!error.source().isEmpty());
      // The pointer keeps the exception alive after the handler ends, so that the text can be
      // checked below.
      failure = std::current_exception();
    } catch (const HttpError&) {
      QVERIFY(!formatError);
      failure = std::current_exception();
    }
    // A reply that was wrongly accepted throws nothing and leaves the pointer null, which is
    // caught here.
    QVERIFY(failure);
    QCOMPARE(imageErrorText(failure, AppLocalizationsEn()), text);
    // One request in all: none of these replies, not even the 429, may lead to another attempt.
    QCOMPARE(uploads().size(), 1);
  }

  void theStandInRefusesAsTheServiceDoes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("not an image") << demoUploadPath << QByteArray("plain text") << 400
                                  << "That file isn't a JPG, PNG, GIF or WebP image.";
    // One byte over the limit is sent here on purpose; uploadStoreImage() would refuse it before
    // any request, so the test posts the form itself.
    QTest::newRow("over 5 MiB") << demoUploadPath << jpegOfSize(5242881) << 413 << "Image is too large (max 5 MB).";
    QTest::newRow("another store") << "/stores/store-other/uploads/menu" << jpegOfSize(10) << 403
                                   << "Your account does not have permission for this. Ask your manager if you need "
                                      "that access.";
    QTest::newRow("another kind") << "/stores/store-demo/uploads/avatar" << jpegOfSize(10) << 404 << "Upload failed";
  }

  void theStandInRefusesAsTheServiceDoes() {
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, text);
    platform::http::MultipartForm form;
    form.addFile(QStringLiteral("file"), bytes, QStringLiteral("anh.jpg"));
    try {
      (void)runTask(fx->container->read(apiClientProvider)->post(path, form));
      QFAIL("the stand-in took it");
    } catch (const HttpError& error) {
      QCOMPARE(error.status(), status);
      QCOMPARE(imageErrorText(std::current_exception(), AppLocalizationsEn()), text);
    }
  }

  void seededPhotosAreServedAtTheStandInsAddress() {
    const json& dishes = fx->service().state().data()["menu_items"];
    QString url;
    for (const json& dish : dishes) {
      // If the dish is not found, or has no image_url, the text stays empty and the comparison
      // below fails.
      if (dish.value("id", "") == "dish-iced-milk-coffee") url = QString::fromStdString(dish.value("image_url", ""));
    }
    QCOMPARE(url, fx->standIn.apiBaseUrl() + QStringLiteral("/media/store-demo/menu/iced-milk-coffee.jpg"));
    const HttpResponse served = runTask(fx->container->read(apiClientProvider)->get(QUrl(url).path()));
    QCOMPARE(served.status, 200);
    QCOMPARE(served.headers.value("Content-Type"), std::optional<QByteArray>("image/jpeg"));
    try {
      (void)runTask(fx->container->read(apiClientProvider)->get(QStringLiteral("/media/store-demo/menu/..%2Fdemo.json")));
      QFAIL("a path outside the photos was served");
    } catch (const HttpError& error) {
      QCOMPARE(error.status(), 404);
    }
  }
};

// The field's texts for every failure, in their order of tests.
class ImageErrorTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each row holds a function that makes the exception, which texts() calls only when the row
  // runs. The flag picks the language.
  void texts_data() {
    QTest::addColumn<MakeError>("error");
    QTest::addColumn<bool>("vietnamese");
    QTest::addColumn<QString>("text");
    QTest::newRow("too large") << MakeError([] { return std::make_exception_ptr(ImageTooLarge(6000000)); }) << false
                               << "Image is too large (max 5 MB).";
    QTest::newRow("too large, vi") << MakeError([] { return std::make_exception_ptr(ImageTooLarge(6000000)); })
                                   << true << "Ảnh quá lớn (tối đa 5 MB).";
    // The code and the status disagree here: 409 alone gives the storage text, so getting the
    // image text shows that a known code is looked at first.
    QTest::newRow("known code before the status") << MakeError([] {
      return httpFailure(409, errorBody("IMAGE_NOT_SUPPORTED"));
    }) << false << "That file isn't a JPG, PNG, GIF or WebP image.";
    QTest::newRow("known code on 413") << MakeError([] { return httpFailure(413, errorBody("IMAGE_TOO_LARGE")); })
                                       << true << "Ảnh quá lớn (tối đa 5 MB).";
    // An unknown code falls through to the status. The body's message is "m", and it must not
    // appear in place of the 413 text.
    QTest::newRow("413, unknown code") << MakeError([] { return httpFailure(413, errorBody("SOMETHING_ELSE")); })
                                       << false << "Image is too large (max 5 MB).";
    QTest::newRow("409") << MakeError([] { return httpFailure(409, nullptr); }) << false
                         << "Image storage isn't enabled on the server yet — contact support.";
    QTest::newRow("409, vi") << MakeError([] { return httpFailure(409, nullptr); }) << true
                             << "Máy chủ chưa bật kho ảnh — báo quản trị.";
    QTest::newRow("429") << MakeError([] { return httpFailure(429, nullptr); }) << false
                         << "Too many uploads — try again in a few minutes.";
    QTest::newRow("429, vi") << MakeError([] { return httpFailure(429, nullptr); }) << true
                             << "Tải ảnh quá nhiều lần — thử lại sau ít phút.";
    QTest::newRow("401") << MakeError([] { return httpFailure(401, nullptr); }) << false
                         << "Your session has expired. Please sign in again.";
    // The body has a message but no code, and for a 403 the server's own words are shown
    // unchanged, whatever the app's language.
    QTest::newRow("403, the server's words") << MakeError([] {
      return httpFailure(403, json{{"error", {{"message", "Chỉ quản lý được đổi ảnh"}}}});
    }) << false << "Chỉ quản lý được đổi ảnh";
    QTest::newRow("503") << MakeError([] { return httpFailure(503, nullptr); }) << false
                         << "The server is having issues. Please try again shortly.";
    // The error carries no response, so there is neither a status nor a code to go by, and the
    // error type has to select the text.
    QTest::newRow("no response") << MakeError([] {
      return std::make_exception_ptr(HttpError(HttpErrorType::connectionError, HttpRequest{}, QStringLiteral("down")));
    }) << false << "Cannot reach the server. Please check your connection and try again.";
    QTest::newRow("418") << MakeError([] { return httpFailure(418, nullptr); }) << false << "Upload failed";
    QTest::newRow("418, vi") << MakeError([] { return httpFailure(418, nullptr); }) << true << "Tải ảnh thất bại";
    QTest::newRow("400 without a code") << MakeError([] { return httpFailure(400, nullptr); }) << false
                                        << "Upload failed";
    QTest::newRow("missing image_url") << MakeError([] {
      return std::make_exception_ptr(ImageUploadFormatError(QStringLiteral("trả lời tải ảnh thiếu image_url"), {}));
    }) << false << "Upload failed";
    // This and the rows next to it are not HttpErrors, so they get the general text; the details
    // inside the exception do not reach the user.
    QTest::newRow("empty store id") << MakeError([] {
      return std::make_exception_ptr(ImageUploadArgumentError(QStringLiteral("storeId"), QStringLiteral("mã quán rỗng")));
    }) << false << "Upload failed";
    QTest::newRow("picker") << MakeError([] { return std::make_exception_ptr(std::runtime_error("cannot read")); })
                            << false << "Upload failed";
  }

  void texts() {
    QFETCH(MakeError, error);
    QFETCH(bool, vietnamese);
    QFETCH(QString, text);
    const AppLocalizations& l10n =
        lookupAppLocalizations(vietnamese ? QLocale(QLocale::Vietnamese) : QLocale(QLocale::English));
    // The exception is made only here, and imageErrorText() gets it as a pointer, the same form
    // that a caught failure has in the upload tests.
    QCOMPARE(imageErrorText(error(), l10n), text);
  }
};

CORVEL_TEST(ImageUploadTest);
CORVEL_TEST(ImageErrorTextTest);

#include "tst_image_upload.moc"
