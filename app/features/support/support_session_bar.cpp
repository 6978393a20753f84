/*
 * Builds the strip above the support conversation from what setBar is given: a session dropdown
 * and a set of status chips, all children of this widget in one flow layout. setBar keeps the
 * session list in sessions_, which the dropdown's handler reads later to tell the first session
 * from the others. Dropdown items and chips are each compared with what is already shown and
 * replaced only on a difference, so repeated calls with the same data disturb nothing.
 */
#include "app/features/support/support_session_bar.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_texts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/flow_layout.h"

namespace corvel {

namespace {
constexpr int supportSessionBarGap = 6;
}  // namespace

QString supportSessionLabel(const SupportSession& session, const AppLocalizations& texts) {
  const QString number = texts.text(support_texts::sessionPrefix) + QString::number(session.seq);
  return number + texts.text(session.resolvedAt ? support_texts::sessionClosed : support_texts::sessionOpen);
}

SupportSessionBar::SupportSessionBar(std::function<void(std::optional<QString>)> onPick, QWidget* parent)
    : QWidget(parent),
      row_(new FlowLayout(this, supportSessionBarGap, supportSessionBarGap)),
      picker_(new AppDropdown<QString>(this)),
      onPick_(std::move(onPick)) {
  setObjectName(QStringLiteral("support-session-bar"));
  picker_->setObjectName(QStringLiteral("support-session-picker"));
  row_->setContentsMargins(0, 0, 0, 0);
  row_->addWidget(picker_);
  picker_->setOnChanged([this](const QString& id) {
    if (!onPick_) return;
    // The first session in the list counts as the newest, so callers must pass sessions newest
    // first. With [s3, s2, s1], picking s3 reports nullopt and picking s2 reports "s2".
    const bool newest = !sessions_.isEmpty() && sessions_.first().id == id;
    onPick_(newest ? std::nullopt : std::optional<QString>(id));
  });
}

void SupportSessionBar::setBar(const std::optional<SupportInbox>& inbox, bool viewingPast,
                               const QList<SupportSession>& sessions, const std::optional<QString>& viewedSessionId,
                               bool wide) {
  const AppLocalizations& texts = l10nOf(this);
  sessions_ = sessions;
  const bool picking = sessions.size() >= 2;
  if (picking) {
    QList<AppDropdown<QString>::Item> items;
    QStringList entries;
    for (const SupportSession& session : sessions) {
      items.push_back({session.id, supportSessionLabel(session, texts)});
      // Ids and labels go into one flat list, so a session that closes changes its label and
      // refreshes the items even though the ids are the same.
      entries << session.id << items.last().label;
    }
    // The same entries are not set again: an open list stays as it is.
    if (entries != pickerEntries_) {
      pickerEntries_ = entries;
      picker_->setItems(items);
    }
    // Set on every call, also when the items were kept, because the viewed session can change on
    // its own.
    picker_->setValue(viewedSessionId ? *viewedSessionId : sessions.first().id);
    picker_->setFixedWidth(wide ? pickerWidth : narrowPickerWidth);
    picker_->picker()->setAccessibleName(texts.text(support_texts::sessionPicker));
  }
  picker_->setVisible(picking);

  struct Chip {
    QString label;
    ChipTone tone;
  };
  QList<Chip> wanted;
  // The chips describe the current conversation, so they are left out while a past session is on
  // view.
  if (inbox && !inbox->id.isEmpty() && !viewingPast) {
    // A closed session hides the waiting chip, but the assignee chip is independent. Session 7
    // resolved, awaitingSince set and assignee "An" give "Session #7 closed" and "Assigned to:
    // An".
    if (inbox->latestSession && inbox->latestSession->resolvedAt) {
      wanted.push_back({supportSessionLabel(*inbox->latestSession, texts), ChipTone::neutral});
    } else if (inbox->awaitingSince) {
      wanted.push_back({texts.text(support_texts::awaitingReply), ChipTone::warning});
    }
    if (!inbox->assigneeName.isEmpty()) {
      wanted.push_back({texts.text(support_texts::assignedTo) + inbox->assigneeName, ChipTone::primary});
    }
  }
  bool same = wanted.size() == chips_.size();
  for (qsizetype i = 0; same && i < wanted.size(); ++i) {
    const StatusChip* chip = chips_.at(i);
    same = chip->label() == wanted.at(i).label && chip->tone() == wanted.at(i).tone;
  }
  if (!same) {
    // The chips are deleted at once, so the list must be cleared before anything reads it again.
    qDeleteAll(chips_);
    chips_.clear();
    for (const Chip& chip : wanted) {
      auto* view = new StatusChip(chip.label, chip.tone, QString(), false, this);
      view->setAccessibleName(chip.label);
      row_->addWidget(view);
      chips_.push_back(view);
    }
  }
  setVisible(picking || !wanted.isEmpty());
}

QStringList SupportSessionBar::chipLabels() const {
  QStringList labels;
  for (const StatusChip* chip : chips_) labels << chip->label();
  return labels;
}

}  // namespace corvel
