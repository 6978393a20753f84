#pragma once
// The dialog scaffold of the app and the one way to open a dialog.
//
//   QCoro::Task<> OrdersScreen::confirmCancel() {
//     const auto self = platform::guardOf(this);
//     std::optional<bool> yes = co_await showAppDialog<bool>(this, [](ModalRoute* route) { ... });
//     if (!self || !yes.value_or(false)) co_return;
//     ...
//   }
//
// The builder gets the dialog's route (to close it with a value: route->pop(true), or with none:
// route->dismiss()) and returns the dialog view, usually an AppDialog. Nothing spins an event loop:
// the caller awaits the result, which arrives from the event loop after the dialog has started
// to close.

#include "app/ui/app_dialog_fit.h"
#include "app/ui/overlay/overlay_host.h"

#include <QCoroTask>
#include <QFont>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <any>
#include <optional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace corvel {

class InfoBar;
class PillButton;

// The content area of a dialog: a vertical scroll view over the content when the dialog's height
// is limited; its natural size is the content's whole size, so the dialog grows with its content
// up to its limit and scrolls beyond it.
class DialogBody : public QScrollArea {
  Q_OBJECT
 public:
  explicit DialogBody(QWidget* content, AppDialogFit fit = AppDialogFit::auto_, QWidget* parent = nullptr);

  AppDialogFit fit() const { return fit_; }
  QWidget* content() const { return widget(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateScrollBar();

  AppDialogFit fit_;
};

// The dialog scaffold: a white rounded surface with a title, the content in a DialogBody and a
// row of actions. A form dialog keeps a busy flag and an error text: while busy its actions are
// disabled, the primary one shows a small progress ring, and the dialog's route is held: Escape and
// a click outside leave it open until the action ends.
class AppDialog : public QWidget {
  Q_OBJECT
 public:
  static constexpr int padding = 24;
  static constexpr int cornerRadius = 20;
  static constexpr int actionGap = 10;
  static constexpr int confirmMaxWidth = 368;
  static constexpr int confirmMaxHeight = 756;

  explicit AppDialog(QWidget* parent = nullptr);

  // A text title (19 px, weight 700, ink, line height 1.3); `titleFont` merges over that style.
  void setTitle(const QString& title);
  void setTitleFont(const QFont& font);
  // A view as the title instead.
  void setTitleWidget(QWidget* title);
  QLabel* titleLabel() const { return titleLabel_; }
  QWidget* titleWidget() const { return title_; }

  // The content (owned by the dialog).
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  DialogBody* body() const { return body_; }

  // The actions (owned by the dialog): one is used as given; several share a row equally with
  // 10 px gaps.
  void setActions(const QList<QWidget*>& actions);
  const QList<QPointer<QWidget>>& actions() const { return actions_; }
  // The action that shows the progress ring while busy; the first PrimaryButton when not set.
  void setPrimaryAction(PillButton* action);

  // The box constraints; a maximum height of QWIDGETSIZE_MAX means no limit.
  void setConstraints(int maxWidth, int maxHeight = QWIDGETSIZE_MAX, int minHeight = 0);
  void setFit(AppDialogFit fit) { fit_ = fit; }
  AppDialogFit fit() const { return fit_; }

  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  // Shown in an error bar above the actions; empty hides it.
  void setErrorText(const QString& text);
  QString errorText() const { return errorText_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  PillButton* primaryAction() const;
  void holdRoute();
  void relayout();

  QVBoxLayout* column_;
  QWidget* title_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QWidget* content_ = nullptr;
  DialogBody* body_ = nullptr;
  InfoBar* error_;
  QWidget* actionsBox_;
  QList<QPointer<QWidget>> actions_;
  QPointer<PillButton> primary_;
  QPointer<QWidget> savedPrimaryChild_;
  AppDialogFit fit_ = AppDialogFit::auto_;
  bool busy_ = false;
  QString errorText_;
};

// Opens the route of a dialog over the window of `context` (see overlay_host.h) and returns it.
ModalRoute* openAppDialog(QWidget* context, const ModalBuilder& builder, bool barrierDismissible = false);

// The value the dialog was closed with, or none (Escape, the barrier, a value of another type, a
// navigation under it, the window's end).
template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>> awaitRouteValue(ModalRoute* route) {
  if (!route) co_return std::nullopt;
  QCoro::Task<std::optional<std::any>> pending = route->result();
  std::optional<std::any> value = co_await std::move(pending);
  if (value) {
    if (const T* typed = std::any_cast<T>(&*value)) {
      std::optional<T> copy = *typed;
      co_return copy;
    }
  }
  co_return std::nullopt;
}

template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>> showAppDialog(QWidget* context, ModalBuilder builder,
                                                          bool barrierDismissible = false) {
  return awaitRouteValue<T>(openAppDialog(context, builder, barrierDismissible));
}

}  // namespace corvel
