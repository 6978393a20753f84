#pragma once
// The page of "/no-store" for a signed-in person whose session has no store: why, the button that
// opens the invite sheet and joins the store of the code, and the ways out (support, sign-out,
// deleting the account). After a join the session belongs to the new store and the router leaves
// the page by itself; the success dialog is shown over the window, which outlives the page.

#include "app/features/account/join_scanner_launcher.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

class GradientButton;
class InfoBar;
class PlainLabel;
class TextLinkButton;

class NoStoreScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int maxColumnWidth = 460;

  // The scheduler runs the phone check's time limit and the sheet's timer; it must outlive the
  // screen.
  explicit NoStoreScreen(QWidget* parent, platform::Scheduler& scheduler = platform::systemScheduler());

  bool busy() const { return busy_; }
  bool tokenStale() const { return tokenStale_; }
  std::optional<QString> error() const { return error_; }
  QString titleText() const;
  QString bodyText() const;

  // The handler of a code from the invite sheet: joins through the invite preview.
  void joinStoreFromNoStore(const QString& code);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();
  void openScanner();
  [[nodiscard]] static QCoro::Task<> runJoin(QPointer<NoStoreScreen> screen, QString code);

  JoinScannerLauncher scanner_;
  bool busy_ = false;
  bool tokenStale_ = false;
  std::optional<QString> error_;
  PlainLabel* title_;
  PlainLabel* body_;
  InfoBar* errorBar_;
  GradientButton* scan_;
  bool spinnerShown_ = false;
  PlainLabel* hint_;
  TextLinkButton* support_;
  TextLinkButton* logout_;
  TextLinkButton* deleteAccount_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
