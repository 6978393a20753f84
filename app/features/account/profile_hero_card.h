#pragma once
// The top of the profile: the avatar, the full name, the position with the hire month, and the
// chips of the employee code and the employment status (under the name, or at the card's right end
// when wide).

#include "app/features/account/employee_record.h"
#include "app/ui/states/surface_card.h"

#include <QString>

class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class AppLocalizations;
class ElidedLabel;
class FlowLayout;
class MyAvatarHero;
class NetworkImageLoader;
class PlainLabel;

// The non-empty of the position and "joined MM/yyyy" (the hire date as written, not moved to local
// time), joined by " · "; an empty or unreadable hire date leaves the second part out.
QString profileHeroSubtitle(const EmployeeRecord& record, const AppLocalizations& l10n);

class ProfileHeroCard final : public SurfaceCard {
  Q_OBJECT
 public:
  static constexpr int wideAvatarSize = 56;
  static constexpr int avatarSize = 52;
  static constexpr int wideChipsWidth = 220;

  ProfileHeroCard(NetworkImageLoader* loader, QWidget* parent = nullptr);

  void setRecord(const EmployeeRecord& record, bool wide);
  MyAvatarHero* hero() const { return hero_; }
  QString nameText() const;
  QString subtitleText() const;
  // The chips' labels, in order.
  QStringList chipLabels() const;

 private:
  void rebuildChips(const EmployeeRecord& record, bool wide);

  NetworkImageLoader* loader_;
  MyAvatarHero* hero_;
  ElidedLabel* name_;
  PlainLabel* subtitle_;
  QVBoxLayout* texts_;
  QHBoxLayout* row_;
  QWidget* chips_ = nullptr;
  QString avatarKey_;
  QString chipsKey_;
};

}  // namespace corvel
