#pragma once
// The dialog that asks for the note of a finished task or the reason it cannot be done: one field
// of at most 500 characters and Cancel beside the confirm button. A required text must not be
// blank.

#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace corvel {

class AppTextField;
class ModalRoute;

struct TaskReportAsk {
  bool required = false;
  QString hint;
  QString label;
  QString confirmLabel;
  QString title;
};

class TaskReportDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxChars = 500;

  TaskReportDialog(ModalRoute* route, TaskReportAsk ask, QWidget* parent);

  AppTextField* field() const { return field_; }
  // Closes with the trimmed text unless it is required and blank: then the field shows the error.
  void confirm();

 private:
  QPointer<ModalRoute> route_;
  bool required_;
  AppTextField* field_;
};

// Opens the dialog (a tap outside does not close it): the trimmed text, or none for Cancel.
[[nodiscard]] QCoro::Task<std::optional<QString>> askTaskReport(QWidget* context, TaskReportAsk ask);

}  // namespace corvel
