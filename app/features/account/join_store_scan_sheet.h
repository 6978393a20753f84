#pragma once
// The sheet where an invite code is entered: this desktop build has no camera, so the code is
// pasted or typed. A code is handed to the caller once per sheet, trimmed, after the sheet has
// started to close.

#include "platform/async/scheduler.h"

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

namespace corvel {

class AppTextField;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;

// What the sheet hands a code to.
using InviteCodeHandler = std::function<void(QString code)>;

inline constexpr auto inviteCodePrefix = QLatin1String("sinv_");
// After this the camera counts as slow to open.
inline constexpr std::chrono::milliseconds scanSheetSlowAfter{8000};

class JoinStoreScanSheet final : public QWidget {
  Q_OBJECT
 public:
  // The scheduler runs the slow timer and must outlive the sheet.
  JoinStoreScanSheet(ModalRoute* route, InviteCodeHandler onCode, platform::Scheduler& scheduler, QWidget* parent);

  bool handedOver() const { return handedOver_; }
  bool isSlow() const { return slow_; }
  bool warningShown() const;

  // Trims the code; nothing for an empty one or once a code was handed over. Otherwise closes the
  // sheet and calls the handler.
  void handOver(const QString& code);
  // The clipboard's plain text, trimmed, into the field; an empty clipboard changes nothing.
  void pasteFromClipboard();

 private:
  void refresh();

  ModalRoute* route_;
  InviteCodeHandler onCode_;
  bool handedOver_ = false;
  bool slow_ = false;
  AppTextField* field_;
  PlainLabel* warning_;
  SecondaryButton* paste_;
  PrimaryButton* submit_;
  platform::TimerHandle slowTimer_;
};

}  // namespace corvel
