/*
 * Tests the system status without any widgets: how notices and pauses are read, which notices are
 * visible at a given time, and how the notifier fetches, caches, hides and polls. The first three
 * tests parse JSON directly; the others set up a NoticesRig, act on its notifier and inspect the
 * state. Time comes from the rig: its manual clock decides what has started or expired and its
 * virtual scheduler drives the polling, so a test moves one of them instead of waiting. The cached
 * reply and the hidden keys both live in the in-memory preferences, which some tests fill before
 * loadCache().
 */
#include "app/services/system_status.h"
#include "tests/services/notices/notices_rig.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using test::noticeJson;
using test::rigSiteUrl;
using test::rigStart;

namespace {

// Throws on text that is not JSON, so a row read through here must be well-formed even when it
// describes a bad notice. Broken text is tried through the cache instead.
nlohmann::json parsed(const QString& text) { return nlohmann::json::parse(text.toStdString()); }

QStringList idsOf(const QList<SystemNotice>& notices) {
  QStringList ids;
  for (const SystemNotice& notice : notices) ids << notice.id;
  return ids;
}

}  // namespace

class SystemStatusTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsANoticeOrDropsIt_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("content");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<bool>("hasEnd");
    // The four required fields, left without braces so that a row can append optional ones. A type
    // has to be present, but one such as "XYZ" is accepted.
    const QString base = QStringLiteral(R"("id":"a","loai":"XYZ","tieu_de":"T","bat_dau":"2026-03-01T08:00:00Z")");
    QTest::newRow("least") << "{" + base + "}" << true << "" << qint64(0) << false;
    // The end is 09:00 at +07:00, which is 02:00 UTC and six hours before the start. It is kept
    // all the same: reading a notice does not compare the two.
    QTest::newRow("every field")
        << "{" + base + R"(,"noi_dung":"N","ket_thuc_du_kien":"2026-03-01T09:00:00+07:00","phien_ban":3})" << true
        << "N" << qint64(3) << true;
    // An optional field of the wrong type counts as absent and leaves the notice valid, unlike a
    // required one, which drops it.
    QTest::newRow("wrong optional types") << "{" + base + R"(,"noi_dung":5,"ket_thuc_du_kien":"soon","phien_ban":"3"})"
                                          << true << "" << qint64(0) << false;
    // A fraction is not rounded to 2 or 3; it gives version 0, as if none had been sent.
    QTest::newRow("decimal version") << "{" + base + R"(,"phien_ban":2.5})" << true << "" << qint64(0) << false;
    QTest::newRow("empty id") << R"({"id":"","loai":"MEO","tieu_de":"T","bat_dau":"2026-03-01T08:00:00Z"})" << false
                              << "" << qint64(0) << false;
    QTest::newRow("number id") << R"({"id":1,"loai":"MEO","tieu_de":"T","bat_dau":"2026-03-01T08:00:00Z"})" << false
                               << "" << qint64(0) << false;
    QTest::newRow("no type") << R"({"id":"a","tieu_de":"T","bat_dau":"2026-03-01T08:00:00Z"})" << false << ""
                             << qint64(0) << false;
    QTest::newRow("no title") << R"({"id":"a","loai":"MEO","bat_dau":"2026-03-01T08:00:00Z"})" << false << ""
                              << qint64(0) << false;
    QTest::newRow("unparsable start") << R"({"id":"a","loai":"MEO","tieu_de":"T","bat_dau":"hôm qua"})" << false << ""
                                      << qint64(0) << false;
    QTest::newRow("not an object") << R"(["a"])" << false << "" << qint64(0) << false;
  }
  void readsANoticeOrDropsIt() {
    QFETCH(QString, json);
    QFETCH(bool, valid);
    const std::optional<SystemNotice> notice = SystemNotice::fromJson(parsed(json), rigSiteUrl);
    QCOMPARE(notice.has_value(), valid);
    if (!valid) return;
    QFETCH(QString, content);
    QFETCH(qint64, version);
    QFETCH(bool, hasEnd);
    QCOMPARE(notice->content, content);
    QCOMPARE(notice->version, version);
    QCOMPARE(notice->expectedEnd.has_value(), hasEnd);
    // Written back and read again it is the same notice.
    QCOMPARE(SystemNotice::fromJson(notice->toJson(), rigSiteUrl), notice);
  }

  // The link is compared with the site by its URL parts, not as plain text. Capitals in the host
  // and an explicit port 443 make no difference, while another scheme, host or port does, and so
  // does a path that leaves /help once ".." is resolved.
  void keepsADetailLinkOnlyOnTheSite_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("kept");
    QTest::newRow("page of the site") << "https://corvel.example/help/bao-tri" << true;
    QTest::newRow("host in capitals") << "https://CORVEL.Example/help/x" << true;
    QTest::newRow("explicit default port") << "https://corvel.example:443/help" << true;
    QTest::newRow("longer host") << "https://corvel.example.evil.test/help" << false;
    QTest::newRow("user info before another host") << "https://corvel.example@evil.test/help" << false;
    QTest::newRow("other port") << "https://corvel.example:8443/help" << false;
    QTest::newRow("plain http") << "http://corvel.example/help" << false;
    QTest::newRow("outside the path") << "https://corvel.example/other" << false;
    QTest::newRow("climbing out of the path") << "https://corvel.example/help/../admin" << false;
    QTest::newRow("relative") << "/help/x" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("empty") << "" << false;
  }
  void keepsADetailLinkOnlyOnTheSite() {
    QFETCH(QString, link);
    QFETCH(bool, kept);
    nlohmann::json json = noticeJson("a", "MEO");
    json["chi_tiet_url"] = link.toStdString();
    // A rejected link empties detailUrl without dropping the notice, hence the direct dereference.
    // A kept link stays exactly as it was sent, capitals and ":443" included.
    QCOMPARE(SystemNotice::fromJson(json, rigSiteUrl)->detailUrl, kept ? link : QString());
  }

  void readsThePauseOnlyWhenPausedIsTrue_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("paused");
    QTest::newRow("paused") << R"({"paused":true,"reason":"  Bảo trì  ","reopen_at":"2026-03-01T10:00:00Z"})" << true;
    QTest::newRow("not paused") << R"({"paused":false,"reason":"x"})" << false;
    QTest::newRow("paused as text") << R"({"paused":"true"})" << false;
    QTest::newRow("paused as 1") << R"({"paused":1})" << false;
    QTest::newRow("no object") << R"("paused")" << false;
  }
  void readsThePauseOnlyWhenPausedIsTrue() {
    QFETCH(QString, json);
    QFETCH(bool, paused);
    const std::optional<OrderingPause> pause = OrderingPause::fromJson(parsed(json));
    QCOMPARE(pause.has_value(), paused);
    if (!paused) return;
    // These values are fixed, so a further row with `paused` true would have to carry the same
    // reason and time. The reason is trimmed, and 10:00 is two hours after the rig's start.
    QCOMPARE(pause->reason, QStringLiteral("Bảo trì"));
    QCOMPARE(pause->reopenAt, rigStart.addSecs(2 * 3600));
    QVERIFY(!pause->since);
  }

  // The server's clock is two hours ahead: a notice that ended an hour ago by server time is gone
  // while the device still thinks it runs; upcoming urgent notices rank after started ones.
  void visibilityFollowsTheServersTime() {
    test::NoticesRig rig;
    // The device says 08:00 UTC and the server 10:00. "ended" ran from 07:00 to 09:00, so it is
    // over; "soon" starts at 10:30, so it is still upcoming and ranks last; "now" and "tip" have
    // started, and the urgent "now" comes first although it started later.
    rig.publicReply.body = {
        {"notices",
         {noticeJson("tip", "MEO", -30), noticeJson("ended", "SU_CO", -60, 60), noticeJson("soon", "BAO_TRI", 150),
          noticeJson("now", "BAO_TRI", -10), noticeJson("bad", "MEO", 0, std::nullopt)}},
        {"bay_gio", rigStart.addSecs(2 * 3600).toString(Qt::ISODate).toStdString()},
    };
    // Without its title the fifth notice cannot be read. It alone is left out; the other four are
    // still taken.
    rig.publicReply.body["notices"][4].erase("tieu_de");
    rig.refresh();
    const SystemStatus status = rig.state();
    QCOMPARE(status.clockOffset, std::chrono::milliseconds(7'200'000));
    // The state keeps "ended" and the order of the reply. Filtering by time and ranking happen in
    // visibleNotices(), so a notice can appear or end without another fetch.
    QCOMPARE(idsOf(status.notices), QStringList({"tip", "ended", "soon", "now"}));
    QCOMPARE(idsOf(visibleNotices(status, serverNow(status))), QStringList({"now", "tip", "soon"}));

    // A reply without "bay_gio" keeps the offset; one without "notices" changes nothing.
    rig.publicReply.body = {{"notices", nlohmann::json::array()}};
    rig.refresh();
    QCOMPARE(rig.state().clockOffset, std::chrono::milliseconds(7'200'000));
    QVERIFY(rig.state().notices.isEmpty());
    rig.publicReply.body = {{"notices", {noticeJson("tip", "MEO")}}};
    rig.refresh();
    // This reply has no "notices", so it is ignored as a whole: the pause in it is not taken over
    // and "tip" stays.
    rig.publicReply.body = {{"ordering_pause", {{"paused", true}}}};
    rig.refresh();
    QCOMPARE(idsOf(rig.state().notices), QStringList({"tip"}));
    QVERIFY(!rig.state().orderingPause);
  }

  void aFailedFetchChangesNothingAndTheSignedInCallFallsBack() {
    test::NoticesRig rig;
    rig.publicReply.body = {{"notices", {noticeJson("public", "SU_CO")}}};
    rig.signedInReply.body = {{"notices", {noticeJson("staff", "MEO")}}};
    rig.notifier().setSignedIn(true);
    rig.refresh();
    QCOMPARE(idsOf(rig.state().notices), QStringList({"staff"}));
    // The first failure is covered by the public call within the same refresh. Once both fail, the
    // last good list stays instead of being emptied.
    rig.signedInReply.fails = true;
    rig.refresh();
    QCOMPARE(idsOf(rig.state().notices), QStringList({"public"}));
    rig.publicReply.fails = true;
    rig.refresh();
    QCOMPARE(idsOf(rig.state().notices), QStringList({"public"}));
  }

  // Hidden while upcoming, a notice shows again when it starts; a new version shows again too.
  void aHiddenKeyHoldsForOneVersionAndOnePhase() {
    test::NoticesRig rig;
    rig.publicReply.body = {{"notices", {noticeJson("m", "BAO_TRI", 60), noticeJson("gone", "MEO")}}};
    rig.refresh();
    // A hidden key is id, version and whether the notice had started. "old:4:true" matches no
    // current notice and is gone once the next hide has been stored, so the list does not grow
    // with notices long past.
    rig.preferences.values.insert(systemStatusHiddenKey, R"(["gone:1:true","old:4:true"])");
    rig.notifier().loadCache();
    rig.notifier().hideNotice(rig.state().notices.first());
    QCOMPARE(rig.state().hiddenKeys, QSet<QString>({"gone:1:true", "m:1:false"}));
    // A JSON array compares in order, so the stored keys must come in this order although the set
    // in the state has none.
    QCOMPARE(parsed(rig.preferences.values.value(systemStatusHiddenKey)), nlohmann::json({"gone:1:true", "m:1:false"}));
    QCOMPARE(idsOf(visibleNotices(rig.state(), serverNow(rig.state()))), QStringList());

    // "m" starts 60 minutes in, so at 61 its key has turned from "m:1:false" into "m:1:true",
    // which is not hidden. No refresh is needed for that; the second hide then stores the new key.
    rig.clock.advance(std::chrono::minutes(61));
    QCOMPARE(idsOf(visibleNotices(rig.state(), serverNow(rig.state()))), QStringList({"m"}));
    rig.notifier().hideNotice(rig.state().notices.first());
    QCOMPARE(idsOf(visibleNotices(rig.state(), serverNow(rig.state()))), QStringList());

    // Version 2 has started by now too, so just the version sets its key apart from the hidden
    // "m:1:true".
    rig.publicReply.body = {{"notices", {noticeJson("m", "BAO_TRI", 60, std::nullopt, 2)}}};
    rig.refresh();
    QCOMPARE(idsOf(visibleNotices(rig.state(), serverNow(rig.state()))), QStringList({"m"}));
  }

  void theCacheLastsFourteenDays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("used");
    const qint64 now = rigStart.toMSecsSinceEpoch();
    // The common tail of the rows, with its leading comma and closing brace. Each row fills in its
    // own time before the tail is added, so arg() does not touch the notice's text.
    const QString notices = QStringLiteral(R"(,"lech_ms":5000,"notices":[%1]})")
                                .arg(QString::fromStdString(noticeJson("cached", "MEO").dump()));
    QTest::newRow("saved now") << QStringLiteral(R"({"luu_luc":%1)").arg(now) + notices << true;
    // 14 days are 14 * 86,400,000 = 1,209,600,000 ms. The limit itself still counts as fresh, and
    // one millisecond more does not.
    QTest::newRow("exactly 14 days") << QStringLiteral(R"({"luu_luc":%1)").arg(now - 1'209'600'000) + notices << true;
    QTest::newRow("a millisecond more") << QStringLiteral(R"({"luu_luc":%1)").arg(now - 1'209'600'001) + notices
                                        << false;
    // A time ahead of the clock, here by a day, does not make the cache stale, so a device clock
    // that was set back keeps its notices.
    QTest::newRow("in the future") << QStringLiteral(R"({"luu_luc":%1)").arg(now + 86'400'000) + notices << true;
    QTest::newRow("time as text") << QStringLiteral(R"({"luu_luc":"%1")").arg(now) + notices << false;
    QTest::newRow("not JSON") << "{luu_luc" << false;
    QTest::newRow("empty") << "" << false;
  }
  void theCacheLastsFourteenDays() {
    QFETCH(QString, text);
    QFETCH(bool, used);
    test::NoticesRig rig;
    rig.preferences.values.insert(systemStatusCacheKey, text);
    rig.notifier().loadCache();
    QCOMPARE(idsOf(rig.state().notices), used ? QStringList({"cached"}) : QStringList());
    // The offset stands or falls with the notices: a refused cache leaves it at 0 as well.
    QCOMPARE(rig.state().clockOffset, std::chrono::milliseconds(used ? 5000 : 0));
  }

  void aReplyIsCachedAndComesBackAfterARestart() {
    // Carries the stored text from one rig to the next. The second rig starts with empty
    // preferences, so what comes back can only have come through this string.
    QString saved;
    {
      test::NoticesRig rig;
      // The server is 30 seconds behind the device, which makes the offset negative; it has to
      // survive storing with its sign.
      rig.publicReply.body = {{"notices", {noticeJson("a", "SU_CO", -60, 60)}},
                              {"bay_gio", rigStart.addSecs(-30).toString(Qt::ISODate).toStdString()}};
      rig.refresh();
      saved = rig.preferences.values.value(systemStatusCacheKey);
    }
    test::NoticesRig rig;
    rig.preferences.values.insert(systemStatusCacheKey, saved);
    rig.notifier().loadCache();
    QCOMPARE(idsOf(rig.state().notices), QStringList({"a"}));
    QCOMPARE(rig.state().clockOffset, std::chrono::milliseconds(-30'000));
    QCOMPARE(rig.state().notices.first().expectedEnd, rigStart.addSecs(3600));
  }

  // Signing out drops the staff-only notices at once, before any public reply.
  void signingOutKeepsOnlyUrgentNotices() {
    test::NoticesRig rig;
    rig.notifier().setSignedIn(true);
    rig.signedInReply.body = {{"notices",
                               {noticeJson("m", "BAO_TRI"), noticeJson("s", "SU_CO"), noticeJson("f", "TINH_NANG_MOI"),
                                noticeJson("p", "CHINH_SACH"), noticeJson("t", "MEO"), noticeJson("n", "TIN")}}};
    rig.refresh();
    // All six are kept while signed in, "TIN" among them. Signing out then leaves "BAO_TRI" and
    // "SU_CO".
    QCOMPARE(rig.state().notices.size(), 6);
    rig.notifier().setSignedIn(false);
    QCOMPARE(idsOf(rig.state().notices), QStringList({"m", "s"}));
    QCOMPARE(rig.publicReply.calls, 0);  // not started: no refresh yet
  }

  void startPollsAndRefreshesOnEverySignInChange() {
    test::NoticesRig rig;
    rig.publicReply.body = {{"notices", nlohmann::json::array()}};
    rig.notifier().start();
    QCOMPARE(rig.publicReply.calls, 1);
    // start() fetches at once, then once per period: one millisecond short of it nothing more is
    // sent, and the last millisecond brings the second call.
    rig.scheduler.advance(systemStatusPollPeriod - std::chrono::milliseconds(1));
    QCOMPARE(rig.publicReply.calls, 1);
    rig.scheduler.advance(std::chrono::milliseconds(1));
    QCOMPARE(rig.publicReply.calls, 2);
    rig.notifier().setSignedIn(true);
    QCOMPARE(rig.signedInReply.calls, 1);
    // Starting again while running fetches once more at once, by the signed-in call since the
    // sign-in still holds.
    rig.notifier().start();
    QCOMPARE(rig.signedInReply.calls, 2);
  }
};

CORVEL_TEST(SystemStatusTest);

#include "tst_system_status.moc"
