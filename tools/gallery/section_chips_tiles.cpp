// Chips, badges and tiles: status chips in every tone, the status badges of orders and payments,
// settings rows, the switch tile, the attention dot, avatars and the pressable card.

#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/flow_layout.h"
#include "app/ui/motion/pressable_card.h"
#include "app/ui/palette.h"
#include "app/ui/states/surface_card.h"
#include "app/ui/tiles/attention_dot.h"
#include "app/ui/tiles/avatar_circle.h"
#include "app/ui/tiles/settings_tile.h"
#include "app/ui/tiles/switch_tile.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;

// The callback runs before this returns, so a lambda passed in may capture locals by reference, as
// chips() does. The layout belongs to the box, and the caller gets the box without a parent.
QWidget* flow(const std::function<void(FlowLayout*)>& fill) {
  auto* box = new QWidget;
  auto* layout = new FlowLayout(box, 6, 6);
  fill(layout);
  return box;
}

void chips(Sheet& sheet) {
  sheet.section(sheet.text("Nhãn trạng thái (StatusChip, StatusBadge)", "Status chips and badges"));
  const QString label = sheet.text("Trạng thái", "Status");
  for (bool dense : {false, true}) {
    sheet.shot(
        dense ? QStringLiteral("tones, dense") : QStringLiteral("tones"),
        [label, dense](QWidget*) {
          return flow([&](FlowLayout* layout) {
            // Relies on the tones being numbered from 0 without gaps, with info as the last one,
            // and on EnumText listing the names in the same order. A tone added after info would
            // not appear.
            for (int i = 0; i <= static_cast<int>(ChipTone::info); ++i) {
              const std::string_view name = EnumText<ChipTone>::values[i];
              // The name is passed with its length because a string_view need not end in a null
              // character. Odd tones get an icon and even ones none: tone 0 is plain, tone 1 has
              // the clock icon. One row thus shows both forms.
              layout->addWidget(new StatusChip(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                                               static_cast<ChipTone>(i), i % 2 ? QStringLiteral("schedule") : QString(),
                                               dense));
            }
          });
        },
        {}, ShotOptions{.width = 360});
  }
  const QString longLabel =
      sheet.text("Chờ quản lý duyệt yêu cầu đổi ca", "Waiting for the manager to approve the swap");
  sheet.shot(
      QStringLiteral("elided in 140 px"),
      [longLabel](QWidget*) {
        auto* chip = new StatusChip(longLabel, ChipTone::warning, QStringLiteral("hourglass_empty"));
        // The host is 180 wide with margins of 10 on each side, which leaves 160. The chip's own
        // limit of 140 is therefore what cuts the text, not the window.
        chip->setMaximumWidth(140);
        return chip;
      },
      {}, ShotOptions{.width = 180});
  for (StatusKind kind : {StatusKind::order, StatusKind::payment}) {
    sheet.shot(
        kind == StatusKind::order ? QStringLiteral("order statuses") : QStringLiteral("payment statuses"),
        [kind](QWidget* host) {
          auto* box = new QWidget(host);
          auto* layout = new FlowLayout(box, 6, 6);
          // Both kinds get the same eleven words, not just those that suit them, so one word can
          // be compared between the two pictures.
          for (const char* status : {"PENDING", "PREPARING", "READY", "COMPLETED", "CANCELLED", "PAID", "REFUNDED",
                                     "FAILED", "AVAILABLE", "OCCUPIED", "UNKNOWN_WORD"}) {
            layout->addWidget(new StatusBadge(QString::fromLatin1(status), false, kind, box));
          }
          return box;
        },
        {}, ShotOptions{.width = 420});
  }
}

void tiles(Sheet& sheet) {
  sheet.section(sheet.text("Hàng cài đặt và ô (SettingsGroup, SwitchTile)", "Settings rows and tiles"));
  const QString group = sheet.text("Tài khoản", "Account");
  // The values are matched to the fields of SettingsItem by position, so reordering those fields
  // changes the rows. The version row has an empty function where the others have a lambda that
  // does nothing; that makes it the one row without an action.
  const QList<SettingsItem> items = {
      {QStringLiteral("person"), sheet.text("Hồ sơ cá nhân", "Profile"), [] {}},
      {QStringLiteral("notifications"), sheet.text("Thông báo", "Notifications"), [] {}, true},
      {QStringLiteral("event_note"), sheet.text("Yêu cầu chờ duyệt", "Pending requests"), [] {}, false, false, 3},
      {QStringLiteral("info"), sheet.text("Phiên bản 1.0.0", "Version 1.0.0"), {}},
      {QStringLiteral("logout"), sheet.text("Đăng xuất", "Sign out"), [] {}, false, true}};
  sheet.shot(
      QStringLiteral("SettingsGroup"), [group, items](QWidget*) { return new SettingsGroup(group, items); }, {},
      ShotOptions{.width = 360, .background = QColor::fromRgb(palette::canvas)});
  // The hover goes to the first row and not to the group, because the rows are the widgets that
  // take the pointer here. first() needs a list that is not empty, which the items above provide.
  sheet.shot(
      QStringLiteral("row hovered"), [group, items](QWidget*) { return new SettingsGroup(group, items); },
      [](QWidget* w) { hoverOver(static_cast<SettingsGroup*>(w)->tiles().first()); },
      ShotOptions{.width = 360, .background = QColor::fromRgb(palette::canvas)});
  const QString accept = sheet.text("Nhận đơn", "Accept orders");
  for (const auto& [caption, on, enabled] : {std::tuple{"switch tile on", true, true}, std::tuple{"off", false, true},
                                             std::tuple{"disabled", true, false}}) {
    // Plain copies, because a lambda can capture structured bindings only from C++20 on.
    const bool value = on;
    const bool active = enabled;
    sheet.shot(
        QString::fromLatin1(caption),
        [=](QWidget*) {
          auto* row = new QWidget;
          auto* layout = new QHBoxLayout(row);
          auto* text = new QLabel(accept);
          text->setFont(appFont(14, 600));
          layout->addWidget(text, 1);
          // The function stays empty for the disabled case, and that is how the switch is told
          // that it cannot be changed. The case keeps the value true, so the picture shows a
          // switch that is on yet disabled.
          std::function<void(bool)> handler;
          if (active) handler = [](bool) {};
          // The label before it has the stretch factor 1 and takes the spare width, which pushes
          // the switch to the right edge.
          layout->addWidget(new SwitchTile(value, handler, accept));
          return row;
        },
        {}, ShotOptions{.width = 240});
  }
}

void people(Sheet& sheet) {
  sheet.section(sheet.text("Chấm, ảnh đại diện, thẻ bấm", "Dots, avatars, pressable card"));
  sheet.shot(
      QStringLiteral("AttentionDot: plain, ringed"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->addWidget(new AttentionDot());
        // This dot is given the colour that shoot() uses as its default background, so the picture
        // is taken on surfaceMuted to keep that colour visible.
        row->addWidget(new AttentionDot(10, QColor::fromRgb(palette::surface)));
        row->addWidget(new AttentionDot(12, QColor::fromRgb(palette::accent)));
        // The stretch takes up the spare width, so the dots stay together at the left.
        row->addStretch(1);
        return box;
      },
      {}, ShotOptions{.width = 120, .background = QColor::fromRgb(palette::surfaceMuted)});
  sheet.shot(
      QStringLiteral("AvatarCircle: initials 48 / 32"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        for (const char* name : {"Nguyễn Văn An", "Trần Bích", "Lê Minh"}) {
          // The names contain Vietnamese letters and must be decoded as UTF-8; Latin-1, as used
          // for captions elsewhere, would garble them.
          row->addWidget(new AvatarCircle(QString::fromUtf8(name), QString(), 48));
          row->addWidget(new AvatarCircle(QString::fromUtf8(name), QString(), 32));
        }
        row->addStretch(1);
        return box;
      },
      {}, ShotOptions{.width = 320});
  const QString card = sheet.text("Bàn 7\n3 khách · 2 món đang làm", "Table 7\n3 guests · 2 items cooking");
  // Focus and disabled are left out. With motion on, all three pictures wait 220 ms, the resting
  // one too, whereas the buttons wait that long only for a press.
  for (State state : {State::resting, State::hovered, State::pressed}) {
    sheet.shot(
        QStringLiteral("PressableCard ") + stateName(state),
        [card](QWidget*) {
          auto* text = new QLabel(card);
          // Plain text keeps the line break in the string and stops QLabel from guessing whether
          // the text is markup.
          text->setTextFormat(Qt::PlainText);
          text->setFont(appFont(14, 600));
          return new PressableCard(new SurfaceCard(text));
        },
        [state](QWidget* w) {
          auto* pressable = static_cast<PressableCard*>(w);
          // applyState() takes a PressableInkTile, so the states are built by hand. The hover goes
          // to the card and the press to its child, the widget that lies under the pointer. A
          // pressed card gets both, in that order.
          if (state != State::resting) hoverOver(pressable);
          if (state == State::pressed) pressOn(pressable->child());
        },
        ShotOptions{.width = 240,
                    .wait = sheet.variant().reducedMotion ? 20ms : 220ms,
                    .background = QColor::fromRgb(palette::canvas)});
  }
}

}  // namespace

void chipsAndTilesSection(Sheet& sheet) {
  // The sections appear on the page in this order.
  chips(sheet);
  tiles(sheet);
  people(sheet);
}

}  // namespace corvel::gallery
