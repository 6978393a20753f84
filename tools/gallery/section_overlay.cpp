// Dialogs, sheets, toasts and information bars, each shown over a small window as the app shows
// them (with its barrier), once its opening has finished.

#include "app/ui/app_fonts.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;

// The label has no parent yet; the layout or dialog that receives it has to take it over. The
// defaults give body text, and headings pass their own size and weight, such as 18 and 700.
QLabel* plain(const QString& text, qreal size = 14, int weight = 500, QRgb colour = palette::text) {
  return new PlainLabel(text, appFont(size, weight), colour);
}

// A stand-in page under the overlay, `height` high.
Make page(const QString& text, int height) {
  // Captures copies, so the factory stays usable after page() has returned. Each call builds a new
  // widget, and the host argument is ignored.
  return [text, height](QWidget*) {
    auto* content = new QWidget;
    // Two short labels need little height by themselves; the minimum gives the overlay room to
    // open, for example 460 under a bottom sheet.
    content->setMinimumHeight(height);
    auto* column = new QVBoxLayout(content);
    column->addWidget(plain(text, 18, 700));
    column->addWidget(plain(QStringLiteral("· · ·"), 14, 500, palette::mutedText));
    // Takes up the spare height, so the labels stay at the top instead of spreading down the page.
    column->addStretch(1);
    return content;
  };
}

// Opening takes at most 320 ms (a sheet); a toast waits 250 ms and fades in over 250 ms.
ShotOptions overlayShot(int width, std::chrono::milliseconds wait = 420ms) {
  // The default of 420 ms leaves 100 ms after the slowest dialog or sheet opening (320 ms). Toasts
  // take longer than that and must pass their own wait.
  return ShotOptions{.width = width, .wait = wait, .background = QColor::fromRgb(palette::canvas)};
}

// Carries texts already looked up from the sheet, so the lambdas that build a dialog copy plain
// strings and need no reference to the sheet.
struct DialogTexts {
  QString title;
  QString body;
  QString cancel;
  QString confirm;
};

// Shared by the plain and the busy shot. Both buttons keep the raw route pointer, so the dialog
// must not be used after its route is gone.
AppDialog* confirmDialog(ModalRoute* route, const DialogTexts& t) {
  auto* dialog = new AppDialog;
  dialog->setTitle(t.title);
  dialog->setContent(plain(t.body));
  auto* cancel = new SecondaryButton(t.cancel);
  // Cancelling passes no value, while the confirm button pops the route with true; that is how the
  // two answers differ.
  cancel->setOnPressed([route] { route->dismiss(); });
  auto* confirm = new PrimaryButton(t.confirm);
  // Replaces the button's usual background, because confirming here is destructive.
  confirm->setBackground(QColor::fromRgb(palette::dangerText));
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({cancel, confirm});
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  return dialog;
}

void dialogs(Sheet& sheet) {
  sheet.section(sheet.text("Hộp thoại (AppDialog, ResultDialog)", "Dialogs (AppDialog, ResultDialog)"));
  const QString under = sheet.text("Đơn hàng", "Orders");
  const DialogTexts texts{
      sheet.text("Huỷ đơn #1042?", "Cancel order #1042?"),
      sheet.text("Khách sẽ nhận được thông báo. Không thể hoàn tác.", "The guest is told. This cannot be undone."),
      sheet.text("Không", "Keep"), sheet.text("Huỷ đơn", "Cancel order")};
  // The first factory builds the page and the second callback opens the overlay on it. The texts
  // are copied into the opener and again into the dialog builder, so neither depends on this
  // function's locals.
  sheet.shot(
      QStringLiteral("confirm"), page(under, 360),
      [texts](QWidget* w) { openAppDialog(w, [texts](ModalRoute* route) { return confirmDialog(route, texts); }); },
      overlayShot(440));
  const QString failed = sheet.text("Mạng không ổn định. Thử lại sau.", "The network is unstable. Try again later.");
  sheet.shot(
      QStringLiteral("busy, with error"), page(under, 360),
      [texts, failed](QWidget* w) {
        openAppDialog(w, [texts, failed](ModalRoute* route) {
          // Starts from the same dialog as the shot before and then adds the error and the busy
          // state, so one picture shows both together.
          AppDialog* dialog = confirmDialog(route, texts);
          dialog->setErrorText(failed);
          dialog->setBusy(true);
          return dialog;
        });
      },
      overlayShot(440));
  sheet.shot(
      QStringLiteral("result: success"), page(under, 340),
      [](QWidget* w) {
        // Both result dialogs pass true as the last argument of openAppDialog, which the confirm
        // dialogs leave out.
        openAppDialog(
            w, [](ModalRoute* route) { return new ResultDialog(route, true); }, true);
      },
      overlayShot(440));
  const QString message = sheet.text("Không lưu được ca làm.", "The shift could not be saved.");
  sheet.shot(
      QStringLiteral("result: failure, retry"), page(under, 340),
      [message](QWidget* w) {
        // The empty callback is passed to get the variant with a retry; running it does nothing.
        openAppDialog(
            w, [message](ModalRoute* route) { return new ResultDialog(route, false, message, [] {}); }, true);
      },
      overlayShot(440));
}

void sheets(Sheet& sheet) {
  sheet.section(sheet.text("Bảng trượt (AppBottomSheet, adaptive)", "Sheets (AppBottomSheet, adaptive)"));
  const QString under = sheet.text("Bàn", "Tables");
  const QString title = sheet.text("Chọn bàn", "Pick a table");
  QStringList tables;
  // Both ends are included, so the list runs from "Table 1 · free" to "Table 4 · free".
  for (int i = 1; i <= 4; ++i) tables << sheet.text("Bàn %1 · trống", "Table %1 · free").arg(i);
  // Builds a new box on each call, because a widget can have only one parent and three shots use
  // this content. The strings are captured by value.
  const auto content = [title, tables]() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 4, 20, 20);
    column->addWidget(plain(title, 17, 700));
    for (const QString& table : tables) column->addWidget(plain(table));
    return box;
  };
  sheet.shot(
      QStringLiteral("bottom sheet, narrow window"), page(under, 460),
      [content](QWidget* w) { openAppBottomSheet([content](ModalRoute*) { return content(); }, w); }, overlayShot(380));
  // At 380 wide the builder returns the bare content, just as for the plain bottom sheet. Note
  // that the window comes first here, but last in openAppBottomSheet.
  sheet.shot(
      QStringLiteral("adaptive, narrow: a sheet"), page(under, 460),
      [content](QWidget* w) { openAdaptiveSheet(w, [content](ModalRoute*) { return content(); }); }, overlayShot(380));
  sheet.shot(
      QStringLiteral("adaptive, 640 wide: a dialog"), page(under, 420),
      [content, title](QWidget* w) {
        // For the wide window the builder wraps the content in an AppDialog itself, so what it
        // returns has to match the form expected at that width.
        openAdaptiveSheet(w, [content, title](ModalRoute*) {
          auto* dialog = new AppDialog;
          dialog->setContent(content());
          // Only the width is limited. At 420 in a window 640 wide, 220 remain for the barrier at
          // the sides.
          dialog->setConstraints(420);
          return dialog;
        });
      },
      overlayShot(640));
}

void toasts(Sheet& sheet) {
  sheet.section(sheet.text("Thông báo nhanh (Toast)", "Toasts"));
  const QString under = sheet.text("Ca làm", "Shifts");
  const QString saved = sheet.text("Đã lưu ca làm", "Shift saved");
  const QString failed =
      sheet.text("Không gửi được yêu cầu, vui lòng thử lại", "Could not send the request, please try again");
  // The toast is fully visible after 250 + 250 = 500 ms, so 700 ms leaves 200 ms to spare. The
  // default 420 ms would catch it 170 ms into its fade.
  sheet.shot(
      QStringLiteral("success"), page(under, 220), [saved](QWidget* w) { showToast(w, saved, true); },
      overlayShot(420, 700ms));
  sheet.shot(
      QStringLiteral("error"), page(under, 220), [failed](QWidget* w) { showToast(w, failed, false); },
      overlayShot(420, 700ms));
}

void infoBars(Sheet& sheet) {
  sheet.section(sheet.text("Thanh thông tin (InfoBar)", "Information bars (InfoBar)"));
  const QString title = sheet.text("Mất kết nối", "Offline");
  const QString message = sheet.text("Dữ liệu có thể đã cũ. Ứng dụng sẽ tự kết nối lại.",
                                     "The data may be out of date. The app reconnects by itself.");
  // Relies on the severities being numbered from 0 without gaps and on error being the last; a
  // value added after it would get no shot.
  for (int i = 0; i <= static_cast<int>(InfoBarSeverity::error); ++i) {
    const auto severity = static_cast<InfoBarSeverity>(i);
    // Uses the same index as the cast above, so the names must be listed in the order of the
    // enumerators.
    const std::string_view name = EnumText<InfoBarSeverity>::values[i];
    // The length is passed explicitly because a string_view need not end in a null character. The
    // bar is itself the content of the shot, so the opener is left empty.
    sheet.shot(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
        [=](QWidget*) {
          auto* bar = new InfoBar(severity);
          bar->setTitle(title);
          bar->setMessage(message);
          return bar;
        },
        {}, ShotOptions{.width = 360});
  }
  sheet.shot(
      QStringLiteral("closable, no icon"),
      [=](QWidget* host) {
        auto* bar = new InfoBar(InfoBarSeverity::warning, host);  // the close button's name needs the host's texts
        bar->setMessage(message);
        bar->setIconVisible(false);
        // A close handler is set for the closable variant, but it has nothing to do in a still
        // picture.
        bar->setOnClose([] {});
        return bar;
      },
      {}, ShotOptions{.width = 360});
  sheet.shot(
      QStringLiteral("short layout"),
      [=](QWidget*) {
        auto* bar = new InfoBar(InfoBarSeverity::success);
        bar->setTitle(title);
        bar->setShortLayout(true);
        return bar;
      },
      {}, ShotOptions{.width = 360});
}

}  // namespace

// Each helper starts its section before adding shots, so the order of these calls is the order in
// which headings and shots reach the sheet.
void overlaySection(Sheet& sheet) {
  dialogs(sheet);
  sheets(sheet);
  toasts(sheet);
  infoBars(sheet);
}

}  // namespace corvel::gallery
