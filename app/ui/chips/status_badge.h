#pragma once
// The chip of a status word: its tone and label from the order or payment table, its element key
// the upper-cased word, "|" and the dense flag ("PENDING|false"), inside an AnimatedChipSwap so
// that a change of status cross-fades.

#include "app/ui/status_kind.h"

#include <QWidget>

namespace corvel {

class AnimatedChipSwap;
class StatusChip;

class StatusBadge : public QWidget {
  Q_OBJECT
 public:
  // Build it with a parent inside the app's text scope.
  StatusBadge(const QString& status, bool dense = false, StatusKind kind = StatusKind::order,
              QWidget* parent = nullptr);

  void setStatus(const QString& status);
  QString status() const { return status_; }
  StatusChip* chip() const;
  AnimatedChipSwap* swap() const { return swap_; }

  static QString chipKey(const QString& status, bool dense);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  StatusChip* buildChip() const;

  QString status_;
  bool dense_;
  StatusKind kind_;
  AnimatedChipSwap* swap_;
};

}  // namespace corvel
