#pragma once
// The staff member's profile at "/me/profile": the employee record (hero card, details and the
// contact editor) and the security part with the account entries; from 600 px side by side.

#include "app/features/account/employee_record_view.h"
#include "app/ui/open_external_link.h"
#include "platform/reactive/consumer.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace corvel {

class PlainLabel;
class RefreshableScroll;

class MyProfileScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int mediumFrom = 600;
  static constexpr int wideFrom = 1024;

  MyProfileScreen(LinkOpener openLink, QWidget* parent);

  RefreshableScroll* refreshable() const { return refresh_; }
  // What the record part shows: "loading", "empty", "error" or "record".
  QString recordState() const { return recordState_; }
  EmployeeRecordView* recordView() const { return recordView_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Layout { narrow, medium, wide };

  void updateView();
  void applyLayout(Layout layout);
  void showRecordState(const QString& state, QWidget* view);

  LinkOpener openLink_;
  RefreshableScroll* refresh_;
  QVBoxLayout* column_;
  PlainLabel* subtitle_;
  QBoxLayout* body_;
  QWidget* recordArea_;
  QVBoxLayout* recordColumn_;
  QPointer<QWidget> recordStateView_;
  QPointer<EmployeeRecordView> recordView_;
  QString recordState_;
  QString errorShown_;
  QWidget* side_;
  QVBoxLayout* sideColumn_;
  QPointer<QWidget> security_;
  std::optional<Layout> layout_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
