#pragma once
// The body of My workplaces: one tile per workplace in the list's order, the current one marked,
// or the empty view when the person has none.

#include "app/auth/workplace.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace corvel {

class EmptyStateView;
class KeyedList;
class NetworkImageLoader;
class WorkplaceTile;

// The keys of the tiles: the staff id where it is unique and not empty, else the position.
QStringList workplaceTileKeys(const QList<Workplace>& workplaces);

class WorkplaceList final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int tileGap = 10;

  WorkplaceList(NetworkImageLoader* loader, QWidget* parent);

  // Updates the tiles in place.
  void setWorkplaces(const QList<Workplace>& workplaces, const QString& currentStaffId);
  void setChangeRunning(bool running);

  KeyedList* list() const { return list_; }
  QList<WorkplaceTile*> tiles() const;
  bool showsEmpty() const;

 Q_SIGNALS:
  void switchRequested(corvel::WorkplaceTile* tile, const corvel::Workplace& workplace);

 private:
  NetworkImageLoader* loader_;
  KeyedList* list_;
  QPointer<EmptyStateView> empty_;
  bool changeRunning_ = false;
};

}  // namespace corvel
