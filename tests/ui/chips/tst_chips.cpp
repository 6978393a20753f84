/*
 * Tests how status texts become labelled, coloured chips and how those chips draw and change. The
 * two label tests are table driven: a data slot lists a status with its tone and its Vietnamese
 * and English wording, and the slot of the same name checks both languages against that row. The
 * remaining tests build real widgets, comparing a chip's snapshot with Qt's own grab, stepping a
 * badge's cross-fade by hand, and shrinking a chip until its label no longer fits. The cross-fade
 * is paused and moved to chosen times, so its checks don't depend on the speed of the machine.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/chips/animated_chip_swap.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/chips/status_labels.h"
#include "app/ui/motion_duration.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace corvel;

// QTest keeps table values by meta-type, so a ChipTone column and its QFETCH need this
// declaration.
Q_DECLARE_METATYPE(corvel::ChipTone)

class ChipsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The statuses are spelled in mixed case on purpose: "pending" and "PENDING" must give the same
  // label. A status outside the known set comes back as its own text with a neutral tone, and an
  // empty one gives an empty label.
  void orderLabels_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<ChipTone>("tone");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("PENDING") << "PENDING" << ChipTone::warning << "Chờ nhận"
                             << "To accept";
    QTest::newRow("lower-case pending") << "pending" << ChipTone::warning << "Chờ nhận"
                                        << "To accept";
    QTest::newRow("PREPARING") << "PREPARING" << ChipTone::info << "Đang làm"
                               << "Preparing";
    QTest::newRow("READY") << "READY" << ChipTone::success << "Sẵn sàng"
                           << "Ready";
    QTest::newRow("COMPLETED") << "Completed" << ChipTone::success << "Hoàn thành"
                               << "Completed";
    QTest::newRow("CANCELLED") << "CANCELLED" << ChipTone::destructive << "Đã huỷ"
                               << "Cancelled";
    // The wording depends on the kind of status: PAID reads "Đã thanh toán" for an order but "Đã
    // thu" in the payment table below.
    QTest::newRow("PAID") << "PAID" << ChipTone::success << "Đã thanh toán"
                          << "Paid";
    QTest::newRow("REFUNDED") << "REFUNDED" << ChipTone::neutral << "Đã hoàn tiền"
                              << "Refunded";
    QTest::newRow("FAILED") << "FAILED" << ChipTone::destructive << "Thất bại"
                            << "Failed";
    QTest::newRow("AVAILABLE") << "available" << ChipTone::success << "Trống"
                               << "Available";
    QTest::newRow("OCCUPIED") << "OCCUPIED" << ChipTone::warning << "Đang dùng"
                              << "Occupied";
    QTest::newRow("unknown kept as given") << "on_hold" << ChipTone::neutral << "on_hold"
                                           << "on_hold";
    QTest::newRow("empty") << "" << ChipTone::neutral << ""
                           << "";
  }
  void orderLabels() {
    QFETCH(QString, status);
    QFETCH(ChipTone, tone);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    // The parentheses around StatusLabel{tone, vi} keep the macro from taking the comma inside the
    // braces as a separator between its arguments.
    QCOMPARE(orderStatusLabel(status, AppLocalizationsVi()), (StatusLabel{tone, vi}));
    QCOMPARE(orderStatusLabel(status, AppLocalizationsEn()), (StatusLabel{tone, en}));
  }

  void paymentLabels_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<ChipTone>("tone");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("PAID") << "paid" << ChipTone::success << "Đã thu"
                          << "Collected";
    QTest::newRow("REFUNDED") << "REFUNDED" << ChipTone::neutral << "Đã hoàn tiền"
                              << "Refunded";
    QTest::newRow("FAILED") << "Failed" << ChipTone::destructive << "Thất bại"
                            << "Failed";
    // Payments have no "kept as given" case as orders do: PENDING, an unknown word and an empty
    // text end in the same warning label, "Unpaid".
    QTest::newRow("PENDING is unpaid") << "PENDING" << ChipTone::warning << "Chưa thu"
                                       << "Unpaid";
    QTest::newRow("unknown is unpaid") << "whatever" << ChipTone::warning << "Chưa thu"
                                       << "Unpaid";
    QTest::newRow("empty is unpaid") << "" << ChipTone::warning << "Chưa thu"
                                     << "Unpaid";
  }
  void paymentLabels() {
    QFETCH(QString, status);
    QFETCH(ChipTone, tone);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QCOMPARE(paymentStatusLabel(status, AppLocalizationsVi()), (StatusLabel{tone, vi}));
    QCOMPARE(paymentStatusLabel(status, AppLocalizationsEn()), (StatusLabel{tone, en}));
  }

  void aChipIsPicturedAsGrabPicturesIt_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("dense");
    QTest::addColumn<bool>("shown");
    QTest::newRow("label, shown") << QString() << false << true;
    QTest::newRow("icon, dense, shown") << QStringLiteral("check_circle") << true << true;
    QTest::newRow("label, hidden") << QString() << true << false;
  }
  void aChipIsPicturedAsGrabPicturesIt() {
    QFETCH(QString, icon);
    QFETCH(bool, dense);
    QFETCH(bool, shown);
    QWidget root;
    auto* chip = new StatusChip(QStringLiteral("Đang chuẩn bị"), ChipTone::info, icon, dense, &root);
    chip->setGeometry(QRect(QPoint(4, 4), chip->sizeHint()));
    // An explicit hide survives root.show(), so the "label, hidden" row checks that snapshotOf()
    // can picture a chip that is not on screen.
    chip->setVisible(shown);
    root.resize(200, 60);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    const QImage picture = snapshotOf(chip).toImage();
    QCOMPARE(picture.size(), chip->size());
    QCOMPARE(picture, chip->grab().toImage());
  }

  void badgeKeysAndCrossFade() {
    QWidget root;
    // Set before the badges are created, so that they find English in their parent and "pending"
    // reads "To accept".
    setLocalizationScope(&root, QLocale(QLocale::English));
    auto* column = new QVBoxLayout(&root);
    auto* badge = new StatusBadge(QStringLiteral("pending"), false, StatusKind::order, &root);
    column->addWidget(badge);
    auto* payment = new StatusBadge(QStringLiteral(""), true, StatusKind::payment, &root);
    column->addWidget(payment);
    root.show();
    // The chip's object name acts as its key: the upper-cased status, a bar and the dense flag.
    // "pending" with false gives "PENDING|false", and an empty status with true gives "|true".
    QCOMPARE(badge->chip()->objectName(), QStringLiteral("PENDING|false"));
    QCOMPARE(badge->chip()->label(), QStringLiteral("To accept"));
    QCOMPARE(payment->chip()->objectName(), QStringLiteral("|true"));
    QCOMPARE(payment->chip()->label(), QStringLiteral("Unpaid"));
    QVERIFY(payment->chip()->isDense());

    badge->setStatus(QStringLiteral("PREPARING"));
    AnimatedChipSwap* swap = badge->swap();
    QVERIFY(swap->isSwitching());
    // chip() already answers with the entering chip while the old one is still fading out.
    QCOMPARE(badge->chip()->objectName(), QStringLiteral("PREPARING|false"));
    // Paused so that time moves only through setCurrentTime(); otherwise the clock could pass 60
    // ms before the checks run.
    swap->transition()->pause();
    swap->transition()->setCurrentTime(60);
    QVERIFY(swap->enteringOffset() > 0);  // rising from below
    QVERIFY(swap->leavingOpacity() > 0 && swap->leavingOpacity() < 1);
    swap->transition()->setCurrentTime(120);
    QCOMPARE(swap->leavingOpacity(), 0.0);  // gone after 120 ms
    QVERIFY(swap->enteringOpacity() < 1.0);
    // At 180 ms the swap is over, even though the transition was paused on the way.
    swap->transition()->setCurrentTime(180);
    QVERIFY(!swap->isSwitching());
    QVERIFY(badge->chip()->isVisible());

    // The setting is made on the root and must reach the badge below it: the next status then
    // replaces the chip at once, with no switching phase.
    setAnimationsDisabled(&root, true);
    badge->setStatus(QStringLiteral("READY"));
    QVERIFY(!swap->isSwitching());
    QCOMPARE(badge->chip()->label(), QStringLiteral("Ready"));
  }

  void chipElidesWhenItShrinks() {
    StatusChip chip(QStringLiteral("A rather long label for a chip"), ChipTone::info);
    const QSize hint = chip.sizeHint();
    chip.resize(hint);
    QCOMPARE(chip.shownLabel(), chip.label());
    // Qt holds back the resize event of a widget that isn't shown, and this chip isn't, so
    // shownLabel() has to follow the present size. At half the hinted width the label ends in an
    // ellipsis, U+2026.
    chip.resize(hint.width() / 2, hint.height());
    QVERIFY(chip.shownLabel() != chip.label());
    QVERIFY(chip.shownLabel().endsWith(QChar(0x2026)));
    StatusChip dense(QStringLiteral("x"), ChipTone::info, QStringLiteral("check"), true);
    QVERIFY(dense.sizeHint().height() < chip.sizeHint().height());
  }
};

CORVEL_TEST(ChipsTest);
#include "tst_chips.moc"
