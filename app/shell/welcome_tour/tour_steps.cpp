/*
 * Holds the icon and the two-language texts of the tour's pages in one table, and picks the pages
 * that a permission set opens. The order comes from tourStepKeys and not from the table, since a
 * QHash iterates in no useful order. A page therefore lives in two places: a key added to
 * tourStepKeys also needs its entry here, or tourStep throws once that page is filled.
 */
#include "app/shell/welcome_tour/tour_steps.h"

#include <QHash>
#include <stdexcept>

namespace corvel {
namespace {

// The pages every tour has; each of the others is an area that a permission of the same name opens.
const QStringList everyTourKeys{"welcome", "clock", "self", "done"};

const QHash<QString, TourStep>& steps() {
  // Built on the first call and not changed afterwards, so the references that tourStep hands out
  // stay good. "welcome" alone sets the fourth value, hero; the other entries leave it false.
  static const QHash<QString, TourStep> all{
      {"welcome",
       {"star_outline",
        {"Chào mừng đến với Corvel", "Welcome to Corvel"},
        {"Vài bước ngắn giúp bạn quen với những việc mình làm hằng ngày trên app.",
         "A few quick steps to get you comfortable with what you'll do here every day."},
        true}},
      {"clock",
       {"schedule",
        {"Vào ca · Hết ca", "Clock in · Clock out"},
        {"Bấm Vào ca khi bắt đầu và Hết ca khi xong. Ở quán, app có thể tự chấm công bằng mạng WiFi.",
         "Tap Clock in when you start and Clock out when you finish. At the shop, the app can check you in over "
         "WiFi."}}},
      {"orders",
       {"shopping_cart",
        {"Đơn hàng", "Orders"},
        {"Xem đơn đang chờ, đổi trạng thái và báo món đã xong.",
         "See pending orders, change their status and mark items as done."}}},
      {"kitchen",
       {"soup_kitchen",
        {"Màn Bếp", "Kitchen"},
        {"Món cần làm gom theo món; báo xong từng phần thì phần đó rời khỏi hàng chờ.",
         "Items to make, grouped by dish; mark each part done and it leaves the queue."}}},
      {"tables",
       {"table_restaurant",
        {"Bàn", "Tables"},
        {"Xem sơ đồ bàn, mở và đóng bàn, gộp đơn theo từng bàn.",
         "See the table map, open and close tables, group orders by table."}}},
      {"payments",
       {"payment",
        {"Thu ngân", "Payments"},
        {"Xác nhận khách đã thanh toán và tính tiền thối khi trả tiền mặt.",
         "Confirm the customer has paid and work out change for cash."}}},
      {"menu",
       {"menu_book",
        {"Thực đơn", "Menu"},
        {"Quản lý danh mục, món ăn và nhóm tuỳ chọn của quán.",
         "Manage the shop's categories, dishes and option groups."}}},
      {"inventory",
       {"inventory_2",
        {"Kho", "Inventory"},
        {"Theo dõi nguyên liệu và nhận cảnh báo khi sắp hết hàng.",
         "Track ingredients and get alerts when stock is running low."}}},
      {"self",
       {"person_outline",
        {"Việc của tôi", "My space"},
        {"Ở mục Thêm: chạm thẻ tên để xem hồ sơ; nhóm Của tôi có ca, chấm công, phiếu lương và nghỉ phép.",
         "In More: tap your name card for your profile; the Mine group has shifts, attendance, payslips and "
         "leave."}}},
      {"done",
       {"check_circle",
        {"Sẵn sàng!", "You're all set!"},
        {"Mở lại hướng dẫn bất cứ lúc nào ở Thêm › Ứng dụng › Xem lại hướng dẫn.",
         "Reopen this guide any time from More › App › Replay the guide."}}},
  };
  return all;
}

}  // namespace

QStringList tourStepsFor(const PermissionSet& permissions) {
  QStringList keys;
  for (const QString& key : tourStepKeys) {
    // The keys in everyTourKeys pass without a permission; the rest need one of the same text. For
    // the permissions "menu", "orders" and "store.open_close" the result is welcome, clock,
    // orders, menu, self, done: the order of the set does not count, and a permission without a
    // page adds nothing.
    if (everyTourKeys.contains(key) || permissions.contains(key)) keys << key;
  }
  return keys;
}

const TourStep& tourStep(const QString& key) {
  const auto found = steps().constFind(key);
  // value() would hand back an empty step for an unknown key and so a blank page; the lookup by
  // constFind lets it fail loudly.
  if (found == steps().constEnd()) throw std::out_of_range("no tour step " + key.toStdString());
  return *found;
}

}  // namespace corvel
