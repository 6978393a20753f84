// The foundations of the kit: palette, accent swatch, tones, the Material scheme, the type face,
// icons, the colour and initials of people, breakpoints, and the small shared views (switch,
// progress ring, wrapping, elided and fitting text).

#include "app/ui/app_fonts.h"
#include "app/ui/app_theme.h"
#include "app/ui/chip_tone.h"
#include "app/ui/color_for_name.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/initials_of.h"
#include "app/ui/material_theme.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/shrink_to_fit_label.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/tiles/settings_tile.h"
#include "app/ui/toggle_switch.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel::gallery {
namespace {

using namespace std::chrono_literals;

// Builds one colour chip: the name on the first line and the fill's hex code on the second.
// QColor::name() gives lower-case "#rrggbb" without alpha, and toUpper() turns "#067a82" into
// "#067A82". The label has no parent yet, so the caller has to put it in a layout, which then
// gives it an owner.
QLabel* swatch(const QString& name, const QColor& fill, const QColor& text) {
  auto* chip = new QLabel(name + QStringLiteral("\n") + fill.name().toUpper());
  // Plain text keeps QLabel from guessing the format, so a caption that looks like markup is drawn
  // letter for letter.
  chip->setTextFormat(Qt::PlainText);
  chip->setFont(appFont(11, 600));
  chip->setContentsMargins(8, 4, 8, 4);
  // QLabel does not paint its own background by default. Without this the Window colour set below
  // would not show, and the chip would take on whatever lies behind it.
  chip->setAutoFillBackground(true);
  // Starts from the chip's current palette so that only the two roles below change and the rest
  // stay as inherited.
  QPalette colours = chip->palette();
  colours.setColor(QPalette::Window, fill);
  colours.setColor(QPalette::WindowText, text);
  chip->setPalette(colours);
  return chip;
}

// Passes the length along with the pointer because a string_view need not end in a null character.
// Latin-1 maps one byte to one character, which is enough for enum names in ASCII.
QString enumName(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Picks the text colour for a fill by its HSL lightness, the mean of the largest and smallest
// channel on a scale of 0 to 255. #067A82 has channels 6, 122 and 130, so its lightness is 68 and
// the text is white. Exactly 150 still gives white; from 151 on the palette's text colour is used.
QColor readableOn(const QColor& fill) { return fill.lightness() > 150 ? QColor::fromRgb(palette::text) : Qt::white; }

// Lays the chips out in list order and chooses each chip's text colour with readableOn, so callers
// supply only names and fills. The layout is built on the box, which therefore becomes the parent
// of every chip added.
QWidget* swatches(const QList<QPair<QString, QColor>>& colours) {
  auto* box = new QWidget;
  auto* flow = new FlowLayout(box, 6, 6);
  for (const auto& [name, colour] : colours) flow->addWidget(swatch(name, colour, readableOn(colour)));
  return box;
}

// Shorthand for the galleries below; callers that leave out the colour get the normal text colour.
QLabel* plain(const QString& text, const QFont& font, QRgb colour = palette::text) {
  return new PlainLabel(text, font, colour);
}

// Opens the section first and then adds its pictures. Each shot gets a function that builds the
// widget, and lists from this scope are captured by copy, so those functions do not depend on
// locals that end with this call.
void colours(Sheet& sheet) {
  sheet.section(sheet.text("Màu và sắc thái", "Colours and tones"));
  // fromRgb ignores the alpha byte of a QRgb, so each constant is shown fully opaque.
  auto rgb = [](QRgb value) { return QColor::fromRgb(value); };
  // The list is written by hand: a role added to the palette does not appear in the picture until
  // it gets a line here.
  const QList<QPair<QString, QColor>> roles = {{QStringLiteral("surface"), rgb(palette::surface)},
                                               {QStringLiteral("surface muted"), rgb(palette::surfaceMuted)},
                                               {QStringLiteral("canvas"), rgb(palette::canvas)},
                                               {QStringLiteral("background"), rgb(palette::background)},
                                               {QStringLiteral("text"), rgb(palette::text)},
                                               {QStringLiteral("muted text"), rgb(palette::mutedText)},
                                               {QStringLiteral("disabled text"), rgb(palette::disabledText)},
                                               {QStringLiteral("hint text"), rgb(palette::hintText)},
                                               {QStringLiteral("chrome text"), rgb(palette::chromeText)},
                                               {QStringLiteral("chrome body text"), rgb(palette::chromeBodyText)},
                                               {QStringLiteral("chrome muted text"), rgb(palette::chromeMutedText)},
                                               {QStringLiteral("outline"), rgb(palette::outline)},
                                               {QStringLiteral("divider"), rgb(palette::divider)},
                                               {QStringLiteral("accent"), rgb(palette::accent)},
                                               {QStringLiteral("accent strong"), rgb(palette::accentStrong)},
                                               {QStringLiteral("accent tint"), rgb(palette::accentTint)},
                                               {QStringLiteral("accent text"), rgb(palette::accentText)},
                                               {QStringLiteral("danger"), rgb(palette::danger)},
                                               {QStringLiteral("danger text"), rgb(palette::dangerText)},
                                               {QStringLiteral("danger tint"), rgb(palette::dangerTint)},
                                               {QStringLiteral("success"), rgb(palette::success)},
                                               {QStringLiteral("warning"), rgb(palette::warning)},
                                               {QStringLiteral("info"), rgb(palette::info)}};
  // These colours belong to single components rather than to the shared palette. The part before
  // the colon names the set, which tells apart entries such as the two titles.
  const QList<QPair<QString, QColor>> components = {
      {QStringLiteral("settings: icon badge"), rgb(settingsTileColors.iconBadge)},
      {QStringLiteral("settings: title"), rgb(settingsTileColors.title)},
      {QStringLiteral("settings: muted"), rgb(settingsTileColors.muted)},
      {QStringLiteral("empty state: circle"), rgb(emptyStateColors.iconCircle)},
      {QStringLiteral("empty state: title"), rgb(emptyStateColors.title)},
      {QStringLiteral("empty state: body"), rgb(emptyStateColors.body)}};
  sheet.shot(
      QStringLiteral("palette roles"), [roles](QWidget*) { return swatches(roles); }, {}, ShotOptions{.width = 560});
  sheet.shot(
      QStringLiteral("component colour sets"), [components](QWidget*) { return swatches(components); }, {},
      ShotOptions{.width = 560});

  sheet.shot(
      QStringLiteral("gradients: call to action, brand, backdrop"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        // The elements of the braced list must all have the same type for the loop to compile, so
        // each gradient is reduced to a pair of its start and end colours.
        for (const auto& [from, to] :
             {std::pair{palette::callToActionGradient.start, palette::callToActionGradient.end},
              std::pair{palette::brandGradient.start, palette::brandGradient.end},
              std::pair{palette::backdropGradient.start, palette::backdropGradient.end}}) {
          auto* band = new QLabel;
          // A new QPixmap has undefined contents. That is harmless here because the opaque
          // gradient fills the whole rectangle; a smaller or translucent fill would need the
          // pixmap cleared first.
          QPixmap picture(220, 28);
          QPainter painter(&picture);
          // The gradient runs from the top left corner to the bottom right one, so its bands are
          // slightly slanted. The centre (110, 14) is exactly half way, while the top right corner
          // is at 48400 / 49184, about 0.98, not quite the end colour.
          QLinearGradient gradient(0, 0, 220, 28);
          gradient.setColorAt(0, QColor::fromRgb(from));
          gradient.setColorAt(1, QColor::fromRgb(to));
          painter.fillRect(picture.rect(), gradient);
          // Painting has to end before the label takes the pixmap, since an active painter still
          // holds it as its paint device.
          painter.end();
          band->setPixmap(picture);
          column->addWidget(band);
        }
        return box;
      },
      {}, ShotOptions{.width = 260});

  sheet.shot(
      QStringLiteral("accent swatch of the theme"),
      [](QWidget*) {
        QList<QPair<QString, QColor>> steps;
        // The lookup is dereferenced without a check, which relies on every key being present in
        // the swatch. Taking the keys from AccentSwatch itself, not from a list typed here, keeps
        // the two in step. The theme is read when the widget is built.
        for (const QString& key : AccentSwatch::keys()) steps << qMakePair(key, *appTheme().accent()[key]);
        return swatches(steps);
      },
      {}, ShotOptions{.width = 560});

  sheet.shot(
      QStringLiteral("tones: tint with text colour"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* flow = new FlowLayout(box, 6, 6);
        // Walks the enum by number. This needs ChipTone to count up from 0 without gaps, to end
        // with info, and to have its names in EnumText in the same order. A tone added after info
        // would be left out until this bound is changed.
        for (int i = 0; i <= static_cast<int>(ChipTone::info); ++i) {
          const auto tone = static_cast<ChipTone>(i);
          // The text colour comes from toneTextColor and not from readableOn, because the pairing
          // of tint and text is what the picture has to show.
          flow->addWidget(swatch(enumName(EnumText<ChipTone>::values[i]), toneTint(tone), toneTextColor(tone)));
        }
        return box;
      },
      {}, ShotOptions{.width = 560});

  sheet.shot(
      QStringLiteral("Material scheme of #067A82"),
      [](QWidget*) {
        // Takes a copy of the scheme at the time the widget is built. The chips below choose their
        // text with readableOn, so their captions say nothing about the scheme's own text colours.
        const MaterialColorScheme s = materialTheme().colorScheme;
        return swatches({{QStringLiteral("primary"), s.primary},
                         {QStringLiteral("primary container"), s.primaryContainer},
                         {QStringLiteral("secondary"), s.secondary},
                         {QStringLiteral("secondary container"), s.secondaryContainer},
                         {QStringLiteral("tertiary"), s.tertiary},
                         {QStringLiteral("tertiary container"), s.tertiaryContainer},
                         {QStringLiteral("error"), s.error},
                         {QStringLiteral("surface"), s.surface},
                         {QStringLiteral("surface variant"), s.surfaceVariant},
                         {QStringLiteral("outline"), s.outline}});
      },
      {}, ShotOptions{.width = 560});

  sheet.shot(
      QStringLiteral("materialThemeBuilder: calendar"),
      [](QWidget* host) {
        auto* calendar = new QCalendarWidget;
        // QCalendarWidget starts on the current date. A fixed date keeps the month and the
        // selected day the same from one run to the next.
        calendar->setSelectedDate(QDate(2025, 3, 14));
        // The calendar has no parent at this point and cannot inherit the host's locale, so it is
        // handed over explicitly; month and day names depend on it.
        calendar->setLocale(host->locale());
        return materialThemeBuilder(host, calendar);
      },
      {}, ShotOptions{.width = 340});
}

// Shows the type face by weight and by size, then the icons. The sample keeps the same Vietnamese
// name in both languages, so stacked accents such as those in "ễ" and "ằ" can be checked in either
// variant.
void type(Sheet& sheet) {
  sheet.section(sheet.text("Kiểu chữ và biểu tượng", "Type face and icons"));
  const QString sample =
      sheet.text("Nguyễn Thị Hằng đặt bàn số 12 lúc 19:30", "Table 12 booked by Nguyễn Thị Hằng at 19:30");
  sheet.shot(
      QStringLiteral("Be Vietnam Pro 500, 600, 700, 800"),
      [sample](QWidget*) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(2);
        // Each line prints the weight asked for and the one appFaceWeight returns for it, and is
        // drawn with the weight asked for. A weight that the face replaces by another can thus be
        // read from the numbers and compared with its neighbours.
        for (int weight : {400, 500, 600, 700, 800}) {
          column->addWidget(
              plain(QStringLiteral("%1 → %2: ").arg(weight).arg(appFaceWeight(weight)) + sample, appFont(16, weight)));
        }
        return box;
      },
      {}, ShotOptions{.width = 560});
  sheet.shot(
      QStringLiteral("sizes 11.5, 12.5, 13.5, 15, 22"),
      [sample](QWidget*) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(2);
        // The weight stays at 600, so the lines differ in size alone. The sizes are qreal because
        // half steps such as 12.5 are in use.
        for (qreal size : {11.5, 12.5, 13.5, 15.0, 22.0}) column->addWidget(plain(sample, appFont(size, 600)));
        return box;
      },
      {}, ShotOptions{.width = 460});
  sheet.shot(
      QStringLiteral("icons by name"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* flow = new FlowLayout(box, 10, 8);
        // Names are written out by hand, and each is used twice: to choose the icon and as the
        // caption under it. A wrong glyph can therefore be traced to its name at once.
        for (const char* name :
             {"refresh", "visibility", "visibility_off", "soup_kitchen", "expand_more", "chevron_right",
              "error_outline", "delete", "mail", "check_circle", "table_restaurant", "payments", "notifications",
              "schedule", "receipt_long", "inventory_2", "badge", "logout"}) {
          auto* cell = new QWidget;
          auto* column = new QVBoxLayout(cell);
          // The inner column has no margins, so the distance between cells comes from the flow
          // layout alone.
          column->setContentsMargins(0, 0, 0, 0);
          column->setSpacing(1);
          column->addWidget(new IconView(QString::fromLatin1(name), 24, QColor::fromRgb(palette::accentStrong)), 0,
                            Qt::AlignHCenter);
          column->addWidget(plain(QString::fromLatin1(name), appFont(9, 500), palette::mutedText), 0, Qt::AlignHCenter);
          flow->addWidget(cell);
        }
        return box;
      },
      {}, ShotOptions{.width = 560});
}

// Covers the helpers whose results depend on input, such as names and widths, and then the layout
// and label classes. The inputs are picked at the edges, so changing one may remove the case that
// its picture covers.
void peopleAndLayout(Sheet& sheet) {
  sheet.section(sheet.text("Người, khổ màn hình, bố cục", "People, form factors, layout"));
  sheet.shot(
      QStringLiteral("colorForName, initialsOf"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* flow = new FlowLayout(box, 8, 6);
        // The names cover the awkward inputs: one word, lower case, a trailing space, blanks only,
        // and an accented first letter. The last one spells its first letter as "o" plus the
        // combining acute accent U+0301, whose UTF-8 bytes are CC 81, so that letter takes two
        // code points. The "n" after the escape is not a hex digit and so ends it; a letter from a
        // to f there would be read as part of the escape.
        for (const char* name : {"Nguyễn Văn An", "Trần Thị Bích", "Lê Minh", "an", "An ", "   ", "Phạm Quốc Đạt",
                                 "Ánh Dương", "o\xCC\x81ng"}) {
          auto* cell = new QWidget;
          auto* column = new QVBoxLayout(cell);
          column->setContentsMargins(0, 0, 0, 0);
          column->setSpacing(1);
          auto* avatar = new QLabel(initialsOf(QString::fromUtf8(name)));
          // A fixed size keeps the coloured square visible even when the name yields no initials
          // and the label is empty.
          avatar->setFixedSize(40, 40);
          avatar->setAlignment(Qt::AlignCenter);
          avatar->setFont(appFont(15, 700));
          avatar->setAutoFillBackground(true);
          QPalette colours = avatar->palette();
          colours.setColor(QPalette::Window, colorForName(QString::fromUtf8(name)));
          // The text is white on every person's colour, without the lightness test of readableOn,
          // so a colour too pale for white text would show up here.
          colours.setColor(QPalette::WindowText, Qt::white);
          avatar->setPalette(colours);
          column->addWidget(avatar, 0, Qt::AlignHCenter);
          // The quotation marks make spaces visible; otherwise "An " would look like "An" and the
          // blank name like a missing caption.
          column->addWidget(
              plain(QStringLiteral("\"%1\"").arg(QString::fromUtf8(name)), appFont(9, 500), palette::mutedText), 0,
              Qt::AlignHCenter);
          flow->addWidget(cell);
        }
        return box;
      },
      {}, ShotOptions{.width = 460});

  sheet.shot(
      QStringLiteral("formFactorOf, pickByFormFactor, gridColumnsForWidth"),
      [](QWidget*) {
        QString lines;
        // 599 and 600, and 1023 and 1024, are one pixel apart, so a change of form factor at 600
        // or 1024 shows between neighbouring lines. The columns are worked out for 48 px less than
        // the width: 552 for a width of 600.
        for (double width : {599.0, 600.0, 1023.0, 1024.0, 1400.0}) {
          const FormFactor factor = formFactorForWidth(width);
          lines += QStringLiteral("%1 px → %2, columns %3, banner max %4\n")
                       .arg(width)
                       .arg(enumName(EnumText<FormFactor>::values[static_cast<int>(factor)]))
                       .arg(gridColumnsForWidth(factor, width - 48))
                       .arg(pickByFormFactor(factor, QStringLiteral("880"), QStringLiteral("none"),
                                             std::optional<QString>(QStringLiteral("720"))));
        }
        // Each line ends in a newline; trimming removes the last one, which would otherwise add an
        // empty line at the bottom.
        return plain(lines.trimmed(), appFont(12.5, 500));
      },
      {}, ShotOptions{.width = 420});

  // This text has to stay longer than two lines at 220 px, or the ElidedLabel picture below would
  // have nothing to cut.
  const QString dish =
      sheet.text("Phở bò tái nạm gầu gân, thêm hành phi, không rau mùi, ít bánh, nước dùng riêng",
                 "Rare beef noodle soup with brisket and tendon, fried shallots, no coriander, broth apart");
  // Contains a tag, an ampersand and quotation marks, which a label that reads rich text would not
  // show as typed.
  const QString markup = sheet.text("<b>Bàn 5</b> & khách \"VIP\"", "<b>Table 5</b> & guest \"VIP\"");
  sheet.shot(
      QStringLiteral("PlainLabel shows markup as written"),
      [markup](QWidget*) { return new PlainLabel(markup, appFont(14, 600), palette::text); }, {},
      ShotOptions{.width = 260});
  const QList<QString> lines = {sheet.text("Tiêu đề", "Title"), sheet.text("Dòng phụ", "Secondary line"),
                                sheet.text("Ghi chú", "Note")};
  sheet.shot(
      QStringLiteral("makeColumn: spacing 8, margins 16"),
      [lines](QWidget*) {
        auto* box = new QWidget;
        // The filled chips make the numbers visible: 8 is the gap between them and 16 the border
        // around them.
        auto* column = makeColumn(box, 8, 16);
        for (const QString& line : lines) {
          column->addWidget(swatch(line, QColor::fromRgb(palette::surfaceMuted), QColor::fromRgb(palette::text)));
        }
        return box;
      },
      {}, ShotOptions{.width = 220});
  sheet.shot(
      QStringLiteral("ElidedLabel, 2 lines"),
      [dish](QWidget*) {
        auto* label = new ElidedLabel(dish);
        // The limit of two lines works together with the shot's width of 220: a wider picture
        // could fit the whole name and show no ellipsis.
        label->setMaxLines(2);
        label->setFont(appFont(14, 600));
        return label;
      },
      {}, ShotOptions{.width = 220});
  sheet.shot(
      QStringLiteral("ShrinkToFitLabel: fits, shrinks"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        // Both labels get the same amount and font, so a difference in text size can come only
        // from the width. The width has to be fixed, since the row layout would otherwise be free
        // to size the labels itself.
        for (int width : {140, 90}) {
          auto* label = new ShrinkToFitLabel(QStringLiteral("12.450.000đ"));
          label->setFont(appFont(26, 800));
          label->setFixedWidth(width);
          row->addWidget(label);
        }
        return box;
      },
      {}, ShotOptions{.width = 280});
  const QList<QString> chips = {sheet.text("Bàn 1", "Table 1"),
                                sheet.text("Mang đi", "Takeaway"),
                                sheet.text("Giao hàng", "Delivery"),
                                sheet.text("Đã thanh toán", "Paid"),
                                sheet.text("Chờ bếp", "Waiting for the kitchen"),
                                sheet.text("Khách quen", "Regular")};
  sheet.shot(
      QStringLiteral("FlowLayout wraps"),
      [chips](QWidget*) {
        auto* box = new QWidget;
        auto* flow = new FlowLayout(box, 6, 6);
        // The chips differ in length, so the rows break unevenly within 240 px. All use one tone,
        // which leaves the wrapping as the only thing that varies.
        for (const QString& chip : chips)
          flow->addWidget(swatch(chip, toneTint(ChipTone::primary), toneTextColor(ChipTone::primary)));
        return box;
      },
      {}, ShotOptions{.width = 240});
}

// Draws the switch in its states, one picture each, and then the rings in a shared picture.
void smallViews(Sheet& sheet) {
  sheet.section(sheet.text("Công tắc và vòng chờ", "Switch and progress ring"));
  // One switch state to draw; the caption must stay ASCII or Latin-1 because it is converted with
  // fromLatin1.
  struct Case {
    const char* caption;
    bool on;
    bool enabled;
    bool focused;
  };
  for (const Case c :
       {Case{"switch off", false, true, false}, Case{"switch on", true, true, false},
        Case{"switch, keyboard focus", true, true, true}, Case{"switch off, disabled", false, false, false},
        Case{"switch on, disabled", true, false, false}}) {
    sheet.shot(
        QString::fromLatin1(c.caption),
        [c](QWidget*) {
          auto* toggle = new ToggleSwitch;
          toggle->setChecked(c.on);
          // Nothing here calls setEnabled: a switch counts as disabled when it has no change
          // handler, which is why the handler is left out for those cases. The handler writes the
          // new value back to the switch.
          if (c.enabled) toggle->setOnChanged([toggle](bool value) { toggle->setChecked(value); });
          return toggle;
        },
        [c](QWidget* w) {
          // The second function receives the widget that the first one built. The Tab reason marks
          // the focus as coming from the keyboard, which lets a widget tell it from a mouse click.
          if (c.focused) w->setFocus(Qt::TabFocusReason);
        },
        ShotOptions{.width = 80});
  }
  sheet.shot(
      QStringLiteral("progress rings"),
      [](QWidget*) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        // The large ring gets an explicit colour while the small one below keeps its default, so
        // both ways of use are in the picture. The shot passes a wait of 300 ms and no step that
        // holds the rings at a set time.
        auto* big = new ProgressRing(32, 4);
        big->setColor(QColor::fromRgb(palette::accent));
        row->addWidget(big);
        row->addWidget(new ProgressRing(16, 2));
        return box;
      },
      {}, ShotOptions{.width = 120, .wait = 300ms});
}

}  // namespace

// The order of these calls is the order in which the sections reach the sheet. Each function opens
// its own section before its shots, so they can be moved as a whole.
void foundationsSection(Sheet& sheet) {
  colours(sheet);
  type(sheet);
  peopleAndLayout(sheet);
  smallViews(sheet);
}

}  // namespace corvel::gallery
