// Buttons: filled, outlined, gradient, refresh and text links, in every interaction state.

#include "app/ui/gradient_button.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_link_button.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <tuple>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;

// A press scales the button down over 140 ms: wait for its end (nothing scales with reduced motion).
ShotOptions stateShot(const Sheet& sheet, State state, int width) {
  ShotOptions options;
  options.width = width;
  // 220 ms leaves 80 ms beyond the 140 ms press. The other states, and a press with reduced
  // motion, keep the 20 ms default of ShotOptions.
  if (state == State::pressed && !sheet.variant().reducedMotion) options.wait = 220ms;
  return options;
}

Apply tileState(State state) {
  // The widget passed in is whatever the Make callback returned. The cast is unchecked, so this
  // fits only pictures whose factory returns a PressableInkTile. The state is captured by value
  // because the callback outlives this call.
  return [state](QWidget* w) { applyState(static_cast<PressableInkTile*>(w), state); };
}

// Shows the states first, with the same label and width so that they can be compared, then single
// cells for the icon, the busy ring and the lower height. The secondary and gradient sections
// follow the same pattern.
void primaryButtons(Sheet& sheet) {
  sheet.section(sheet.text("Nút chính (PrimaryButton)", "Primary button"));
  const QString label = sheet.text("Xác nhận", "Confirm");
  for (State state : allStates) {
    sheet.shot(
        stateName(state),
        [label](QWidget*) {
          auto* button = new PrimaryButton(label);
          // An empty lambda still counts as a handler, so the button starts out enabled. For the
          // disabled picture, applyState() later replaces it with an empty function.
          button->setOnPressed([] {});
          return button;
        },
        tileState(state), stateShot(sheet, state, 190));
  }
  const QString remove = sheet.text("Xoá món", "Remove item");
  // The colour code in the caption is typed by hand; changing palette::dangerText does not change
  // it.
  sheet.shot(QStringLiteral("icon, #B23325"), [remove](QWidget*) {
    auto* button = new PrimaryButton(remove);
    button->setIconName(QStringLiteral("delete"));
    button->setBackground(QColor::fromRgb(palette::dangerText));
    button->setOnPressed([] {});
    return button;
  });
  const QString busy = sheet.text("Tạo tài khoản", "Create account");
  sheet.shot(QStringLiteral("busy (ring as child)"), [busy](QWidget*) {
    // This button gets no handler, unlike its neighbours: while busy it has nothing to call.
    auto* button = new PrimaryButton(busy);
    auto* ring = new ProgressRing(16, 2);
    button->setChild(ring);
    return button;
  });
  const QString small = sheet.text("Nhận đơn", "Accept");
  sheet.shot(
      QStringLiteral("36 high, #107D38"),
      [small](QWidget*) {
        auto* button = new PrimaryButton(small);
        button->setButtonHeight(36);
        // The leading FF is the alpha byte of a QRgb; the remaining six digits are the colour
        // named in the caption.
        button->setBackground(QColor::fromRgb(0xFF107D38));
        button->setOnPressed([] {});
        return button;
      },
      {}, ShotOptions{.width = 160});
}

void secondaryButtons(Sheet& sheet) {
  sheet.section(sheet.text("Nút viền (SecondaryButton)", "Secondary button"));
  const QString label = sheet.text("Huỷ", "Cancel");
  for (State state : allStates) {
    sheet.shot(
        stateName(state),
        [label](QWidget*) {
          auto* button = new SecondaryButton(label);
          button->setOnPressed([] {});
          return button;
        },
        tileState(state), stateShot(sheet, state, 190));
  }
  const QString change = sheet.text("Đổi mật khẩu", "Change password");
  sheet.shot(QStringLiteral("icon, tinted, 36 high"), [change](QWidget*) {
    auto* button = new SecondaryButton(change);
    button->setIconName(QStringLiteral("lock_reset"));
    button->setForeground(QColor::fromRgb(palette::accentText));
    // A height of 36 goes with a horizontal padding of 12, set separately because the height
    // setter takes no width.
    button->setButtonHeight(36);
    button->setHorizontalPadding(12);
    button->setOnPressed([] {});
    return button;
  });
  const QString logout = sheet.text("Đăng xuất", "Sign out");
  sheet.shot(QStringLiteral("error border"), [logout](QWidget*) {
    auto* button = new SecondaryButton(logout);
    button->setForeground(QColor::fromRgb(palette::dangerText));
    // The border is set apart from the foreground, and from a different palette entry: danger
    // here, dangerText for the label.
    button->setBorderColor(QColor::fromRgb(palette::danger));
    button->setOnPressed([] {});
    return button;
  });
}

void gradientButtons(Sheet& sheet) {
  sheet.section(sheet.text("Nút chuyển màu (GradientButton)", "Gradient button"));
  const QString label = sheet.text("Đăng nhập", "Sign in");
  for (State state : allStates) {
    sheet.shot(
        stateName(state),
        [label](QWidget*) {
          auto* button = new GradientButton(label);
          // The state pictures use the large form; the two cells after the loop leave it off.
          button->setLarge(true);
          button->setOnPressed([] {});
          return button;
        },
        tileState(state), stateShot(sheet, state, 220));
  }
  const QString start = sheet.text("Bắt đầu ca làm", "Start the shift");
  sheet.shot(
      QStringLiteral("pill, icon, not large"),
      [start](QWidget*) {
        auto* button = new GradientButton(start);
        button->setIconName(QStringLiteral("play_arrow"));
        // A radius far beyond half the button's height asks for fully rounded ends, whatever the
        // height is.
        button->setCornerRadius(999);
        button->setOnPressed([] {});
        return button;
      },
      {}, ShotOptions{.width = 220});
  // The trailing underscore is needed because long is a keyword.
  const QString long_ =
      sheet.text("Gửi yêu cầu nghỉ phép cho quản lý cửa hàng", "Send the leave request to the store manager");
  // At 200 wide, less the host's margins of 10 on each side, 180 is left for the button. That is
  // tighter than the 200 the cells above get.
  sheet.shot(
      QStringLiteral("long text, narrow"),
      [long_](QWidget*) {
        auto* button = new GradientButton(long_);
        button->setOnPressed([] {});
        return button;
      },
      {}, ShotOptions{.width = 200});
}

void refreshButtons(Sheet& sheet) {
  sheet.section(sheet.text("Nút làm mới (RefreshButton)", "Refresh button"));
  // RefreshButton is not cast to a tile itself: the state goes to the tile it contains, which is
  // why tileState() cannot be used here. The captions have more room than the pictures, since a
  // cell allows them 120 although the picture is 64 wide.
  for (State state : {State::resting, State::hovered, State::pressed, State::focused, State::disabled}) {
    sheet.shot(
        stateName(state), [](QWidget* host) { return new RefreshButton(host); },
        [state](QWidget* w) { applyState(static_cast<RefreshButton*>(w)->tile(), state); },
        stateShot(sheet, state, 64));
  }
}

}  // namespace

void textLinkButtons(Sheet& sheet) {
  sheet.section(sheet.text("Nút liên kết (TextLinkButton)", "Text link button"));
  const QString label = sheet.text("Quên mật khẩu?", "Forgot password?");
  for (const auto& [caption, enabled, hovered] :
       {std::tuple{"resting", true, false}, std::tuple{"hovered", true, true}, std::tuple{"disabled", false, false}}) {
    sheet.shot(
        QString::fromLatin1(caption),
        [label, enabled, hovered](QWidget*) {
          auto* link = new TextLinkButton(label);
          // The link is disabled through the ordinary widget flag, not by removing a handler as
          // the tiles are.
          link->setEnabled(enabled);
          if (hovered) {
            // The event is sent while the link is being built, before the layout has given it a
            // size. Its centre is not settled yet, so a fixed point near the corner stands for the
            // pointer.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(link, &enter);
          }
          return link;
        },
        {}, ShotOptions{.width = 190});
  }
}

void buttonsSection(Sheet& sheet) {
  // The order of the calls is the order on the page. Each function opens its own section first, so
  // none adds cells to the section before it.
  primaryButtons(sheet);
  secondaryButtons(sheet);
  gradientButtons(sheet);
  refreshButtons(sheet);
  textLinkButtons(sheet);
}

}  // namespace corvel::gallery
