/*
 * Joins the layers at start-up by handing functions downward: the router gets the route table and
 * the session gets the builder of its services. Both are passed as functions and not called here.
 * After these two binds the shell and the feature rooms run their own init functions in turn.
 */
#include "app/root/root_init.h"

#include "app/features/account/account_init.h"
#include "app/features/attendance/attendance_init.h"
#include "app/features/deliveries/deliveries_init.h"
#include "app/features/home/home_init.h"
#include "app/features/inventory/inventory_init.h"
#include "app/features/kitchen/dish_feedback_init.h"
#include "app/features/leave/leave_init.h"
#include "app/features/menu/menu_init.h"
#include "app/features/orders/orders_init.h"
#include "app/features/payments/payments_init.h"
#include "app/features/payroll/payroll_init.h"
#include "app/features/performance/performance_init.h"
#include "app/features/requests/requests_init.h"
#include "app/features/shifts/shifts_init.h"
#include "app/features/support/support_init.h"
#include "app/features/tables/tables_init.h"
#include "app/root/app_routes.h"
#include "app/root/staff_session_services.h"
#include "app/router/router_provider.h"
#include "app/shell/shell_init.h"

namespace corvel {

void initRoot() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call that came back here from one of the functions below would
  // return at once.
  done = true;
  bindRouteTable(appRoutes);
  bindSessionServices(buildStaffSessionServices);
  initShell();
  initOrders();
  initPayments();
  initTables();
  initAccount();
  initAttendance();
  initShifts();
  initInventory();
  initHome();
  initDeliveries();
  initPerformance();
  initDishFeedback();
  initLeave();
  initMenu();
  initSupport();
  initPayroll();
  initRequests();
}

}  // namespace corvel
