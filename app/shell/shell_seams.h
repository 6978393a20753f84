#pragma once
// What the home shell takes from rooms that are not built yet, in the least form that lets the
// shell use them: each has its final name and does nothing yet (the overlays pass their child
// through, the banners take no space, the providers hold nothing). Each moves to its own room
// when it gets its body; the shell's calls stay as they are.

#include "app/core/startup/service_seams.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

// The new-order alert over the shell.
class NewOrderAlertOverlay final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

// Refreshes the sections when the app comes back to the front.
class ResumeRefresher final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

// The system notice above the page; no notices yet, so it takes no space.
class SystemNoticeBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit SystemNoticeBanner(QWidget* parent = nullptr);
};

// The banner shown while desktop notifications are off; never shown yet.
class NotificationsOffBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit NotificationsOffBanner(QWidget* parent = nullptr);
};

// One table of the store with what is still unpaid at it.
struct TableStatus {
  qint64 unpaidAmount = 0;
  friend bool operator==(const TableStatus&, const TableStatus&) = default;
};

QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref ref);
inline const platform::FutureProvider<QList<TableStatus>> tablesStatusProvider{
    loadTablesStatus, {.name = QStringLiteral("tablesStatusProvider"), .autoDispose = true}};

// The employee record of the signed-in staff member at the current workplace.
struct EmployeeRecord {
  QString positionName;
  friend bool operator==(const EmployeeRecord&, const EmployeeRecord&) = default;
};

QCoro::Task<std::optional<EmployeeRecord>> loadEmployeeRecord(platform::Ref ref);
inline const platform::FutureProvider<std::optional<EmployeeRecord>> employeeRecordProvider{
    loadEmployeeRecord, {.name = QStringLiteral("employeeRecordProvider"), .autoDispose = true}};

// Signing out from the shell. Without the confirmation dialogs it signs out at once: the session
// controller's logout of this device (or of every device).
void confirmLogout(QWidget* view, platform::ProviderContainer& container, bool allDevices = false);

}  // namespace corvel
