#pragma once
// The frame of every menu editor. Wide, a dialog limited to the width given; narrow, the body of a
// bottom sheet. Both show the title, the content (scrolling when taller than the room left) and
// Cancel | Save side by side, 44 px high. Cancel closes the editor's route without saving; Save
// runs the save action, which closes the route itself when it succeeds. Without a save action Save
// is disabled. While a save runs (setSaving) both buttons are disabled, Save shows a small ring and
// the route cannot be closed by the user, so one press saves once.

#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>

namespace corvel {

class ModalRoute;
class PrimaryButton;
class SecondaryButton;

class MenuEditorFrame : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 44;

  struct Options {
    bool wide = true;
    QString title;
    QWidget* content = nullptr;  // owned by the frame
    QString saveLabel;
    std::function<void()> save;
    QString cancelLabel;
    int maxWidth = 420;
  };

  MenuEditorFrame(ModalRoute* route, Options options, QWidget* parent = nullptr);

  bool isWideForm() const { return wide_; }
  bool isSaving() const { return saving_; }
  void setSaving(bool saving);
  // Awaits the write with Save busy. True when it went through and the editor is still open (the
  // caller then closes it or goes on); after a failure Save can be pressed again and a toast shows
  // the error. False, without a toast, once the editor is gone or closing.
  [[nodiscard]] QCoro::Task<bool> runSave(QCoro::Task<> write);
  // Closes the editor's route with success, unless it is already closing.
  void closeSaved();
  ModalRoute* route() const { return route_; }
  PrimaryButton* saveButton() const { return save_; }
  SecondaryButton* cancelButton() const { return cancel_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshButtons();

  QPointer<ModalRoute> route_;
  bool wide_;
  bool saving_ = false;
  std::function<void()> saveAction_;
  SecondaryButton* cancel_;
  PrimaryButton* save_;
};

}  // namespace corvel
