#pragma once
// The confirmations of the deletion pages: an AppDialog at most 368 × 756 with a title, a body,
// "Cancel" (false) and the confirming button (true), which is red when the step is destructive.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace corvel {

struct DeletionConfirmation {
  QString key;  // the dialog's element key; its buttons are key + "-cancel" and key + "-confirm"
  QString title;
  QString body;
  QString confirmLabel;
  bool destructive = false;
  // Element keys of the two buttons, when they are not the dialog's key with a suffix.
  QString cancelKey = {};
  QString confirmKey = {};
};

// True only when the confirming button closed the dialog.
[[nodiscard]] QCoro::Task<bool> askDeletionConfirmation(QWidget* context, DeletionConfirmation confirmation);

}  // namespace corvel
