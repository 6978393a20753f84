#pragma once
// One of the person's workplaces: the store's logo, its name, the position line and, for a
// workplace that cannot be opened, the reason; "Open" marks the current one. A tap asks for a
// switch when the workplace is switchable, not the current one, and no workplace change runs.

#include "app/auth/workplace.h"
#include "app/ui/pressable_ink_tile.h"

#include <QString>

class QHBoxLayout;

namespace corvel {

class ElidedLabel;
class NetworkImageLoader;
class ProgressRing;

// The reason line of a workplace that cannot be opened, by its code; these texts exist in
// Vietnamese only and show in both languages.
QString workplaceReasonText(const QString& reason);
// The first two non-empty texts of position name, employee code and role, joined by " · ".
QString workplaceDetailText(const Workplace& workplace);

class WorkplaceTile final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr qreal cornerRadius = 20;
  static constexpr int leadingSide = 44;

  WorkplaceTile(const Workplace& workplace, bool isCurrent, NetworkImageLoader* loader, QWidget* parent);

  // Shows another value in place (the logo is built again only when the store changes).
  void setWorkplace(const Workplace& workplace, bool isCurrent);
  // While any workplace change runs no tile can be tapped.
  void setChangeRunning(bool running);
  void setBusy(bool busy);

  const Workplace& workplace() const { return workplace_; }
  bool isCurrent() const { return current_; }
  bool isBusy() const { return busy_; }
  bool canBeTapped() const;
  QString titleText() const;
  QString detailText() const;
  // Empty when the reason line is hidden.
  QString reasonText() const;
  // "spinner", "open", "chevron" or "" for nothing.
  QString trailingKind() const { return trailingKind_; }

 Q_SIGNALS:
  // A tap on a tile that can be tapped.
  void switchRequested(const corvel::Workplace& workplace);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void onStatesChanged(InteractionStates states) override;
  void changeEvent(QEvent* event) override;

 private:
  void refresh();
  void setLeading();
  void setTrailing();

  Workplace workplace_;
  bool current_;
  bool busy_ = false;
  bool changeRunning_ = false;
  NetworkImageLoader* loader_;
  QHBoxLayout* row_;
  QWidget* leading_ = nullptr;
  QString leadingKey_;
  ElidedLabel* title_;
  ElidedLabel* detail_;
  ElidedLabel* reason_;
  QWidget* trailing_ = nullptr;
  QString trailingKind_;
};

}  // namespace corvel
