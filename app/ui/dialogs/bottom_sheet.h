#pragma once
// The bottom sheet of the app and the adaptive sheet (a dialog on wide windows, a bottom sheet on
// narrow ones). A sheet closes on a tap on the barrier, on a drag down and on Escape, with no value.

#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/overlay_host.h"

#include <QWidget>

namespace corvel {

// The drag handle: a bar 44 × 5, corner radius 3, #E2E8F0, with 10 px above and 6 px below.
class SheetHandle : public QWidget {
  Q_OBJECT
 public:
  explicit SheetHandle(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {44, 21}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The sheet's surface: white, rounded at the top, the handle over the builder's view.
class AppBottomSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 28;

  explicit AppBottomSheet(QWidget* content, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }

  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
};

// Opens the route of a bottom sheet whose view the builder returns.
ModalRoute* openAppBottomSheet(const ModalBuilder& builder, QWidget* context, bool scrollControlled = false);

template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>> showAppBottomSheet(ModalBuilder builder, QWidget* context,
                                                               bool scrollControlled = false) {
  return awaitRouteValue<T>(openAppBottomSheet(builder, context, scrollControlled));
}

// A dialog (not closed by a tap outside) when the window is at least 600 wide, else a bottom sheet.
ModalRoute* openAdaptiveSheet(QWidget* context, const ModalBuilder& builder);

template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>> showAdaptiveSheet(QWidget* context, ModalBuilder builder) {
  return awaitRouteValue<T>(openAdaptiveSheet(context, builder));
}

}  // namespace corvel
