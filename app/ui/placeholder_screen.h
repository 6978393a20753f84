#pragma once
// The screens whose routes exist before the screens do. Each stands under its final class name and
// says plainly that it is not built yet; a screen takes what its route hands it, so the route
// table does not change when the real screen arrives.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace corvel {

inline constexpr TextPair placeholderNotBuiltText{"Màn này chưa được làm.", "This screen is not built yet."};

class PlaceholderScreen : public QWidget {
  Q_OBJECT
 public:
  // `objectName` is the screen's element key; `title` its name in both languages.
  PlaceholderScreen(const QString& objectName, TextPair title, QWidget* parent = nullptr);

  QString titleText() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void updateTexts();

  TextPair title_;
  QLabel* titleLabel_;
  QLabel* messageLabel_;
};

// What the registration and consent screens open their links with.
using LinkOpener = std::function<bool(const QString& url)>;

#define CORVEL_PLACEHOLDER_SCREEN(Name, key, vi, en)                                      \
  class Name final : public PlaceholderScreen {                                           \
   public:                                                                                \
    explicit Name(QWidget* parent = nullptr)                                              \
        : PlaceholderScreen(QStringLiteral(key), TextPair{vi, en}, parent) {}             \
  };

CORVEL_PLACEHOLDER_SCREEN(NoStoreScreen, "no-store-screen", "Chưa thuộc quán nào", "No workplace yet")
CORVEL_PLACEHOLDER_SCREEN(DeleteAccountScreen, "delete-account-screen", "Xoá tài khoản", "Delete account")
CORVEL_PLACEHOLDER_SCREEN(SupportChatScreen, "support-chat-screen", "Hỗ trợ", "Support")
CORVEL_PLACEHOLDER_SCREEN(HomeScreen, "home-screen", "Ca làm", "Shift")
CORVEL_PLACEHOLDER_SCREEN(OrderQueueScreen, "order-queue-screen", "Đơn", "Orders")
CORVEL_PLACEHOLDER_SCREEN(OrderHistoryScreen, "order-history-screen", "Lịch sử", "History")
CORVEL_PLACEHOLDER_SCREEN(TablesScreen, "tables-screen", "Bàn", "Tables")
CORVEL_PLACEHOLDER_SCREEN(InventoryScreen, "inventory-screen", "Kho", "Stock")
CORVEL_PLACEHOLDER_SCREEN(KitchenScreen, "kitchen-screen", "Bếp", "Kitchen")
CORVEL_PLACEHOLDER_SCREEN(DishFeedbackScreen, "dish-feedback-screen", "Khách chấm món", "Dish feedback")
CORVEL_PLACEHOLDER_SCREEN(MenuScreen, "menu-screen", "Thực đơn", "Menu")
CORVEL_PLACEHOLDER_SCREEN(ProfileMoreScreen, "profile-more-screen", "Thêm", "More")
CORVEL_PLACEHOLDER_SCREEN(DeletionRequestScreen, "deletion-request-screen", "Xin nghỉ ở quán", "Leave this workplace")
CORVEL_PLACEHOLDER_SCREEN(MyProfileScreen, "my-profile-screen", "Hồ sơ của tôi", "My profile")
CORVEL_PLACEHOLDER_SCREEN(MyWorkplacesScreen, "my-workplaces-screen", "Chỗ làm của tôi", "My workplaces")
CORVEL_PLACEHOLDER_SCREEN(PayslipsScreen, "payslips-screen", "Phiếu lương", "Payslips")
CORVEL_PLACEHOLDER_SCREEN(MyShiftsScreen, "my-shifts-screen", "Ca của tôi", "My shifts")
CORVEL_PLACEHOLDER_SCREEN(AttendanceScreen, "attendance-screen", "Chấm công của tôi", "My attendance")
CORVEL_PLACEHOLDER_SCREEN(MyReviewsScreen, "my-reviews-screen", "Đánh giá của tôi", "My reviews")
CORVEL_PLACEHOLDER_SCREEN(PerformanceScreen, "performance-screen", "Hiệu suất & đánh giá", "Performance & reviews")
CORVEL_PLACEHOLDER_SCREEN(LeaveScreen, "leave-screen", "Nghỉ phép", "Leave")
CORVEL_PLACEHOLDER_SCREEN(TicketsScreen, "tickets-screen", "Phiếu yêu cầu nội bộ", "Internal requests")
CORVEL_PLACEHOLDER_SCREEN(DeliveriesScreen, "deliveries-screen", "Giao hàng", "Deliveries")
CORVEL_PLACEHOLDER_SCREEN(AssignedTasksScreen, "assigned-tasks-screen", "Việc được giao", "My tasks")

#undef CORVEL_PLACEHOLDER_SCREEN

// The screens that open links (terms, privacy) take the link opener.
class RegisterScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit RegisterScreen(LinkOpener openLink, QWidget* parent = nullptr);
  const LinkOpener& linkOpener() const { return openLink_; }

 private:
  LinkOpener openLink_;
};

class TermsConsentScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit TermsConsentScreen(LinkOpener openLink, QWidget* parent = nullptr);
  const LinkOpener& linkOpener() const { return openLink_; }

 private:
  LinkOpener openLink_;
};

// The forgotten-password form; it opens as a dialog (openForgotPassword) with the e-mail filled in.
class ForgotPasswordScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit ForgotPasswordScreen(QString initialEmail, QWidget* parent = nullptr);
  const QString& initialEmail() const { return initialEmail_; }

 private:
  QString initialEmail_;
};

class OrderDetailScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit OrderDetailScreen(QString orderId, QWidget* parent = nullptr);
  const QString& orderId() const { return orderId_; }

 private:
  QString orderId_;
};

class CollectPaymentScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit CollectPaymentScreen(QString orderId, QWidget* parent = nullptr);
  const QString& orderId() const { return orderId_; }

 private:
  QString orderId_;
};

class PaymentConfirmScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  PaymentConfirmScreen(QString paymentId, QString orderId, QWidget* parent = nullptr);
  const QString& paymentId() const { return paymentId_; }
  const QString& orderId() const { return orderId_; }

 private:
  QString paymentId_;
  QString orderId_;
};

class SessionCheckoutScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit SessionCheckoutScreen(QString sessionId, QWidget* parent = nullptr);
  const QString& sessionId() const { return sessionId_; }

 private:
  QString sessionId_;
};

class TableOrderScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  TableOrderScreen(QString sessionId, QString tableLabel, QWidget* parent = nullptr);
  const QString& sessionId() const { return sessionId_; }
  const QString& tableLabel() const { return tableLabel_; }

 private:
  QString sessionId_;
  QString tableLabel_;
};

}  // namespace corvel
