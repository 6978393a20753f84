/*
 * Checks the text forms of the app's enumerations: the qualified text from toText, the bare name
 * from valueName, and the way back through parseEnum. observe walks one enumeration and packs what
 * it sees into an Observed, which travels in the data table beside the names typed by hand in the
 * row. The test function therefore needs no knowledge of the enum type and compares only strings
 * and numbers. The observing is done while the rows are built, before the test function runs on
 * them.
 */
#include "app/auth/auth_status.h"
#include "app/auth/ket_qua_bat_sinh_trac.h"
#include "app/auth/ket_qua_cap_khoa_sinh_trac.h"
#include "app/auth/ket_qua_dang_nhap_sinh_trac.h"
#include "app/auth/ket_qua_khoi_phuc.h"
#include "app/auth/ket_qua_sinh_trac.h"
#include "app/auth/ly_do_huy_google_desktop.h"
#include "app/auth/mo_khoa.h"
#include "app/auth/oauth_provider.h"
#include "app/auth/refresh_result.h"
#include "app/auth/trang_thai_nap_quyen.h"
#include "app/core/data_groups/nhom_du_lieu.h"
#include "app/desktop/muc_khay.h"
#include "app/desktop/viec_sau_khi_dong.h"
#include "app/features/attendance/location_failure.h"
#include "app/features/attendance/shift_outcome.h"
#include "app/features/menu/store_image_kind.h"
#include "app/features/orders/order_cancel_reason_code.h"
#include "app/features/orders/queue_filter.h"
#include "app/features/payments/pay_method.h"
#include "app/features/requests/task_tab.h"
#include "app/features/shifts/shift_card_state.h"
#include "app/features/shifts/shift_phase.h"
#include "app/features/shifts/shift_stat_kind.h"
#include "app/features/support/support_event.h"
#include "app/features/tables/cart_sheet_action.h"
#include "app/features/tables/session_sheet_action.h"
#include "app/features/tables/table_filter.h"
#include "app/services/location_purpose.h"
#include "app/services/ws_connection_state.h"
#include "app/services/ws_event_type.h"
#include "app/ui/app_dialog_fit.h"
#include "app/ui/async_phase.h"
#include "app/ui/chip_tone.h"
#include "app/ui/form_factor.h"
#include "app/ui/status_kind.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

namespace {

// What the enumeration itself says about its values, in declaration order.
struct Observed {
  QStringList texts;      // toText of each value
  QList<int> parsedBack;  // the position parseEnum finds for each text, -1 for none
  QStringList accepted;   // malformed texts that parseEnum took
  QString outOfRange;     // toText of a number that is none of the values
};

// Collects results without judging them; the comparison is left to the test function. E needs at
// least one value, because front() supplies the base for the malformed texts.
template <TextEnum E>
Observed observe() {
  Observed seen;
  for (E value : enumValues<E>()) {
    seen.texts << toText(value);
    const std::optional<E> parsed = parseEnum<E>(toText(value));
    // The underlying number serves as the position. That holds only while the values run 0, 1, 2
    // and so on in declaration order; a value with a number of its own would fail the comparison
    // with the row's indexes.
    seen.parsedBack << (parsed ? static_cast<int>(*parsed) : -1);
  }
  // The length is passed along, so the conversion does not depend on a terminating zero.
  const QString name = QString::fromUtf8(EnumText<E>::name.data(), EnumText<E>::name.size());
  const QString first = valueName(enumValues<E>().front());
  // Variants of the one right text, each spoiled in some way. For MucKhay, whose first value is
  // mo, they are the null text, "MucKhay", "MucKhay.", "mo", ".mo", "muckhay.mo", "MucKhay.mo "
  // with a trailing space, "MucKhay.MO", "MucKhay..mo" and "xMucKhay.mo".
  const QStringList malformed{QString(),
                              name,
                              name + ".",
                              first,
                              "." + first,
                              name.toLower() + "." + first,
                              name + "." + first + " ",
                              name + "." + first.toUpper(),
                              name + ".." + first,
                              "x" + name + "." + first};
  for (const QString& text : malformed) {
    // A change of case can leave a name as it was, and then the variant is the valid text. Such a
    // variant is passed over, since parsing it is correct.
    if (text != toText(enumValues<E>().front()) && parseEnum<E>(text)) seen.accepted << text;
  }
  // Adding 7 to the count lands past the last value: two values give the number 9, and the
  // expected text then ends in ".9".
  seen.outOfRange = toText(static_cast<E>(enumCount<E>() + 7));
  return seen;
}

}  // namespace

// QTest keeps column values as meta types, so Observed has to be declared before it can be used in
// addColumn. The macro specialises a global template and so stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Observed)

class EnumTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void textFormsKeepTheSystemsNamesAndOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<Observed>("observed");
    // The type name is both the row title and the expected prefix, so a failing row tells which
    // enumeration it is about. The enum type itself cannot travel in a column, which is why
    // observe is called with it at each row.
    auto row = [](const char* name, const QStringList& values, Observed observed) {
      QTest::newRow(name) << QString::fromUtf8(name) << values << observed;
    };
    row("RefreshResult", {"success", "invalidToken", "transient"}, observe<RefreshResult>());
    row("LyDoHuyGoogleDesktop", {"hetHan", "nguoiDungHuy", "tuChoi"}, observe<LyDoHuyGoogleDesktop>());
    row("KetQuaCapKhoaSinhTrac", {"daCap", "chuaCap", "vaiTroKhongDuoc"}, observe<KetQuaCapKhoaSinhTrac>());
    row("KetQuaDangNhapSinhTrac", {"daVao", "khoaHetHieuLuc", "khongCoKhoa", "khongKhaDung"},
        observe<KetQuaDangNhapSinhTrac>());
    row("NhomDuLieu",
        {"ca", "nghiPhep", "viec", "giaoHang", "don", "ban", "kho", "thucDon", "yeuCau", "hoSo", "danhGia", "luong",
         "quan"},
        observe<NhomDuLieu>());
    row("FormFactor", {"mobile", "tablet", "desktop"}, observe<FormFactor>());
    row("MoKhoa", {"khongCanHoi", "daMo", "tuChoi", "boPhien"}, observe<MoKhoa>());
    row("KetQuaBatSinhTrac", {"daBat", "chuaXacMinh", "khongKhaDung", "loiGhi"}, observe<KetQuaBatSinhTrac>());
    row("KetQuaSinhTrac", {"thanhCong", "huy", "khongKhaDung", "loi"}, observe<KetQuaSinhTrac>());
    row("ViecSauKhiDong", {"lamMoiToken", "dungHan", "noiLai"}, observe<ViecSauKhiDong>());
    row("MucKhay", {"mo", "thoat"}, observe<MucKhay>());
    row("ShiftOutcome", {"rejected", "pending", "open", "accepted", "normal"}, observe<ShiftOutcome>());
    row("LocationFailure",
        {"none", "serviceOff", "denied", "declinedDisclosure", "deniedForever", "notConfigured", "timeout", "error"},
        observe<LocationFailure>());
    row("OrderCancelReasonCode", {"outOfStock", "customerRequest", "wrongOrder", "storeClosed", "other"},
        observe<OrderCancelReasonCode>());
    row("OAuthProvider", {"google", "apple"}, observe<OAuthProvider>());
    row("WsEventType",
        {"newOrder", "orderStatusUpdated", "orderItemStatusUpdated", "orderCancelled", "paymentStatusUpdated",
         "paymentRefunded", "sessionClosed", "staffCall", "staffCallHandled", "unknown"},
        observe<WsEventType>());
    row("AuthStatus", {"unknown", "authenticated", "unauthenticated", "khongKhoiPhucDuoc"}, observe<AuthStatus>());
    row("KetQuaKhoiPhuc", {"khongCoPhien", "xong", "hong"}, observe<KetQuaKhoiPhuc>());
    row("TrangThaiNapQuyen", {"chuaNap", "dangNap", "xong", "thatBai"}, observe<TrangThaiNapQuyen>());
    row("PayMethod", {"cash", "transfer"}, observe<PayMethod>());
    row("ShiftCardState", {"working", "scheduled", "past"}, observe<ShiftCardState>());
    // The prefix comes from EnumText and need not be the C++ type name: TaskTab is written "_Tab".
    // The two filter rows below differ from their types in the same way.
    row("_Tab", {"cho", "dang", "xong"}, observe<TaskTab>());
    row("_QueueFilter", {"all", "pending", "preparing"}, observe<QueueFilter>());
    row("_TableFilter", {"all", "busy", "free"}, observe<TableFilter>());
    row("StoreImageKind", {"menu"}, observe<StoreImageKind>());
    row("LocationPurpose", {"clockIn"}, observe<LocationPurpose>());
    row("ShiftStatKind", {"none", "orders", "kitchen", "payments"}, observe<ShiftStatKind>());
    row("ShiftPhase", {"upcoming", "running", "finished"}, observe<ShiftPhase>());
    row("SupportEvent", {"message", "resolved", "reopened"}, observe<SupportEvent>());
    row("WsConnectionState", {"connecting", "connected", "disconnected"}, observe<WsConnectionState>());
    row("ChipTone", {"primary", "success", "warning", "destructive", "neutral", "info"}, observe<ChipTone>());
    // The C++ value is auto_, because auto is a keyword. The text form has no underscore.
    row("AppDialogFit", {"auto"}, observe<AppDialogFit>());
    row("AsyncPhase", {"loading", "retrying", "failed", "data"}, observe<AsyncPhase>());
    row("StatusKind", {"order", "payment"}, observe<StatusKind>());
    row("CartSheetAction", {"addMore", "send"}, observe<CartSheetAction>());
    row("SessionSheetAction", {"pay", "order", "close"}, observe<SessionSheetAction>());
  }
  void textFormsKeepTheSystemsNamesAndOrder() {
    QFETCH(QString, name);
    QFETCH(QStringList, values);
    QFETCH(Observed, observed);

    // The expectations are built from the typed names alone. "MucKhay" with mo and thoat gives
    // "MucKhay.mo" and "MucKhay.thoat" at positions 0 and 1.
    QStringList expected;
    QList<int> positions;
    for (qsizetype i = 0; i < values.size(); ++i) {
      expected << name + "." + values.at(i);
      positions << static_cast<int>(i);
    }
    // Whole lists are compared, so an added, dropped, renamed or moved value fails here.
    QCOMPARE(observed.texts, expected);
    QCOMPARE(observed.parsedBack, positions);
    QVERIFY2(observed.accepted.isEmpty(), qPrintable(observed.accepted.join(" | ")));
    // This 7 has to stay equal to the one in observe. An enumeration of three values gives 10 on
    // both sides.
    QCOMPARE(observed.outOfRange, name + "." + QString::number(values.size() + 7));
  }

  void valueNamesAreTheBareNames() {
    QCOMPARE(valueName(MucKhay::thoat), QStringLiteral("thoat"));
    QCOMPARE(valueName(OAuthProvider::apple), QStringLiteral("apple"));
    QCOMPARE(valueName(AppDialogFit::auto_), QStringLiteral("auto"));
    // Out of range, valueName gives an empty text, whereas toText puts the number after the type
    // name.
    QCOMPARE(valueName(static_cast<MucKhay>(-1)), QString());
    // Only the text form is parsed; the C++ spelling with its underscore is refused.
    QCOMPARE(parseEnum<AppDialogFit>(u"AppDialogFit.auto_"), std::nullopt);
    // The same holds for the prefix: the C++ type name is refused, and "_Tab" on the next line is
    // taken.
    QCOMPARE(parseEnum<TaskTab>(u"TaskTab.cho"), std::nullopt);
    QCOMPARE(parseEnum<TaskTab>(u"_Tab.xong"), std::optional<TaskTab>(TaskTab::xong));
  }
};

CORVEL_TEST(EnumTextTest);
#include "tst_enum_text.moc"
