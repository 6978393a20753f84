#pragma once
// The dashboard's card of where the staff member works now and when the next shift is, with a
// button that switches to the store of that shift when it is another one.

#include "app/core/l10n/app_localizations.h"
#include "app/features/shifts/next_shift.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvel {

class ElidedLabel;
class TextLinkButton;

// The next-shift row's text and, when that shift is at another store, the shift to switch to.
struct NextShiftLine {
  QString text;
  std::optional<NextShift> target;
};

// The start time "HH:mm", then " today", " tomorrow" or " dd/MM" by the days from today's date.
QString nextShiftWhen(const AppLocalizations& l10n, const QDateTime& start, const QDateTime& now);
// The line of the first of the next shifts.
NextShiftLine nextShiftLine(const AppLocalizations& l10n, const QList<NextShift>& shifts, const QDateTime& now);

// A row of the card: an icon at 15 px, a 6 px gap, and a text of 13 px that ends in an ellipsis.
class WorkplaceSwitchRow final : public QWidget {
  Q_OBJECT
 public:
  WorkplaceSwitchRow(const QString& icon, bool emphasised, const QString& key, QWidget* parent);
  void setText(const QString& text);
  QString text() const;

 private:
  QLabel* icon_;
  ElidedLabel* text_;
};

class WorkplaceHeader final : public QWidget {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's provider and localization scopes.
  explicit WorkplaceHeader(QWidget* parent = nullptr);
  ~WorkplaceHeader() override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void updateButton();
  void switchToTarget();
  // Resolves the shift's workplace link (switching first) and goes where it leads, when the
  // header is still there.
  [[nodiscard]] static QCoro::Task<> runSwitch(QPointer<WorkplaceHeader> header, std::optional<QString> storeId,
                                               QString location);

  QVBoxLayout* layout_;
  WorkplaceSwitchRow* workplaceRow_;
  WorkplaceSwitchRow* nextShiftRow_;
  TextLinkButton* switchButton_;
  std::optional<NextShift> target_;
  QString currentStoreId_;
  bool busy_ = false;
  bool changeRunning_ = false;
  QMetaObject::Connection changeWatch_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
