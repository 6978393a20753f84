#pragma once
// Above the conversation: the session picker (from two sessions on) and the current session's
// status chips (closed, waiting for a reply, the agent in charge), in one wrapping row. With
// neither it takes no space.

#include "app/features/support/support_inbox.h"
#include "app/features/support/support_session.h"
#include "app/ui/app_dropdown.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

class AppLocalizations;
class FlowLayout;
class StatusChip;

// "Session #N closed" or "Session #N (open)".
QString supportSessionLabel(const SupportSession& session, const AppLocalizations& texts);

class SupportSessionBar final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;
  static constexpr int pickerWidth = 220;
  static constexpr int narrowPickerWidth = 190;

  // onPick gets none for the newest session, else the id picked.
  SupportSessionBar(std::function<void(std::optional<QString>)> onPick, QWidget* parent);

  void setBar(const std::optional<SupportInbox>& inbox, bool viewingPast, const QList<SupportSession>& sessions,
              const std::optional<QString>& viewedSessionId, bool wide);
  AppDropdown<QString>* picker() const { return picker_; }
  // The chips' labels, in their order.
  QStringList chipLabels() const;

 private:
  FlowLayout* row_;
  AppDropdown<QString>* picker_;
  QList<StatusChip*> chips_;
  QList<SupportSession> sessions_;
  QStringList pickerEntries_;  // ids and labels of the picker's items
  std::function<void(std::optional<QString>)> onPick_;
};

}  // namespace corvel
