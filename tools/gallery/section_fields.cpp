// Form fields: text fields (framed and inline, single and multi-line, limits), password fields and
// the drop-down, in their states.

#include "app/ui/app_dropdown.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/field_box.h"
#include "app/ui/palette.h"
#include "app/ui/password_visibility_toggle.h"
#include "app/ui/text_input_formatter.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/sections.h"

#include <QLabel>
#include <QLineEdit>

namespace corvel::gallery {
namespace {

using SetUp = std::function<void(AppTextField*)>;

// The focus goes to the input inside the field, with the reason a Tab key would give. The cast is
// unchecked: the picture's factory must return an AppTextField.
void focusInput(QWidget* w) { static_cast<AppTextField*>(w)->inputWidget()->setFocus(Qt::TabFocusReason); }
// The pointer enters the box inside the field, not the field as a whole.
void hoverBox(QWidget* w) { hoverOver(static_cast<AppTextField*>(w)->box()); }

// Options are fixed when the field is constructed, while setUp adjusts it through setters before
// it is shown. Focus and hover belong in apply: shoot() clears the focus after showing the window,
// so a focus set in setUp would not reach the picture. Without apply the field is pictured at
// rest.
void textField(Sheet& sheet, const QString& caption, const SetUp& setUp, AppTextFieldOptions options = {},
               const Apply& apply = {}) {
  sheet.shot(
      caption,
      [setUp, options](QWidget* host) {
        auto* field = new AppTextField(host, options);
        setUp(field);
        return field;
      },
      apply);
}

void framedTextFields(Sheet& sheet) {
  sheet.section(sheet.text("Ô nhập có khung (AppTextField)", "Framed text field"));
  const QString email = QStringLiteral("Email");
  const QString hint = sheet.text("Nhập email", "Enter your email");
  const QString address = QStringLiteral("an.nguyen@corvel.vn");
  // The strings are captured by value. QString shares its data, so these copies are cheap.
  textField(sheet, QStringLiteral("hint, prefix icon"), [=](AppTextField* f) {
    f->setLabel(email);
    f->setHint(hint);
    f->setPrefixIcon(QStringLiteral("mail"));
  });
  textField(
      sheet, QStringLiteral("hovered"),
      [=](AppTextField* f) {
        f->setLabel(email);
        f->setText(address);
      },
      {}, &hoverBox);
  const QString helper = sheet.text("Dùng email công việc", "Use your work email");
  textField(
      sheet, QStringLiteral("focused, helper"),
      [=](AppTextField* f) {
        f->setLabel(email);
        f->setText(address);
        f->setHelperText(helper);
      },
      {}, &focusInput);
  const QString invalid = sheet.text("Email không hợp lệ", "Invalid email");
  textField(sheet, QStringLiteral("error"), [=](AppTextField* f) {
    f->setLabel(email);
    f->setText(QStringLiteral("an.nguyen@"));
    f->setErrorText(invalid);
    // The helper text is set along with the error, so the picture also shows how the field treats
    // the two together.
    f->setHelperText(helper);
  });
  const QString code = sheet.text("Mã nhân viên", "Staff code");
  textField(sheet, QStringLiteral("disabled"), [=](AppTextField* f) {
    f->setLabel(code);
    f->setText(QStringLiteral("NV-0042"));
    f->setEnabled(false);
  });
  const QString table = sheet.text("Tên bàn", "Table name");
  const QString tableName = sheet.text("Bàn ngoài sân vườn", "Garden terrace table");
  textField(sheet, QStringLiteral("live limit 12, too long"), [=](AppTextField* f) {
    f->setLabel(table);
    // The samples are meant to exceed the limit: the Vietnamese name has 18 characters and the
    // English one 20, against 12 allowed.
    f->setLiveCharLimit(12);
    f->setText(tableName);
  });
  const QString amount = sheet.text("Số tiền", "Amount");
  textField(sheet, QStringLiteral("money, \"đ\" suffix"), [=](AppTextField* f) {
    f->setLabel(amount);
    f->setInputFormatters({std::make_shared<MoneyDigitsFormatter>()});
    auto* currency = new QLabel(QStringLiteral("đ"));
    // The right margin keeps the currency sign away from the edge of the frame.
    currency->setContentsMargins(0, 0, 12, 0);
    f->setSuffix(currency);
    // The amount is passed with its thousands separators already in place, so the picture does not
    // rely on the formatter to add them.
    f->setText(QStringLiteral("1.500.000"));
  });
  const QString note = sheet.text("Ghi chú", "Note");
  const QString noteText =
      sheet.text("Khách dị ứng đậu phộng.\nKhông cho hành.", "Guest is allergic to peanuts.\nNo onions.");
  const QString noteHelper = sheet.text("Tối đa 500 ký tự", "At most 500 characters");
  // The sample has one line break and so at least two lines, which is the minimum the options ask
  // for. It can grow to four.
  textField(
      sheet, QStringLiteral("multi-line, 2 to 4 lines"),
      [=](AppTextField* f) {
        f->setLabel(note);
        f->setText(noteText);
        f->setHelperText(noteHelper);
      },
      AppTextFieldOptions{.maxLines = 4, .minLines = 2, .inlineLabel = false});
  const QString noteHint = sheet.text("Thêm ghi chú cho bếp", "Add a note for the kitchen");
  // With no text, the hint shows and the height comes from minLines, which is 3 here against 2 in
  // the cell above.
  textField(
      sheet, QStringLiteral("multi-line, empty"),
      [=](AppTextField* f) {
        f->setLabel(note);
        f->setHint(noteHint);
      },
      AppTextFieldOptions{.maxLines = 4, .minLines = 3, .inlineLabel = false});
}

void inlineTextFields(Sheet& sheet) {
  sheet.section(sheet.text("Ô nhập nhãn trong khung", "Inline-label text field"));
  const QString email = QStringLiteral("Email");
  const QString address = QStringLiteral("an.nguyen@corvel.vn");
  // Shared by all the cells of this section. The empty minLines asks for no minimum of its own,
  // and designated initialisers must keep the order in which the fields are declared.
  const AppTextFieldOptions inlineLabel{.maxLines = 1, .minLines = std::nullopt, .inlineLabel = true};
  textField(
      sheet, QStringLiteral("resting, radius 14, fill"),
      [=](AppTextField* f) {
        f->setLabel(email);
        f->setText(address);
        f->setCornerRadius(14);
        f->setFillColor(QColor::fromRgb(palette::canvas));
      },
      inlineLabel);
  // The field gets the same event as the framed one in the section above. The caption says what to
  // look for: the pointer should leave no colour behind it.
  textField(
      sheet, QStringLiteral("hovered (no hover colour)"),
      [=](AppTextField* f) {
        f->setLabel(email);
        f->setText(address);
      },
      inlineLabel, &hoverBox);
  textField(
      sheet, QStringLiteral("focused"),
      [=](AppTextField* f) {
        f->setLabel(email);
        f->setText(address);
        f->setCornerRadius(14);
      },
      inlineLabel, &focusInput);
  // Both samples go past the limit of 32: the Vietnamese name has 43 characters and the English
  // one 38. They differ from the 12-character case above in having the label inside the frame.
  const QString name = sheet.text("Họ và tên", "Full name");
  const QString longName =
      sheet.text("Nguyễn Thị Thanh Hằng Nguyễn Thị Thanh Hằng", "Nguyen Thi Thanh Hang Nguyen Thi Thanh");
  textField(
      sheet, QStringLiteral("live limit 32, too long"),
      [=](AppTextField* f) {
        f->setLabel(name);
        f->setLiveCharLimit(32);
        f->setText(longName);
      },
      inlineLabel);
  const QString store = sheet.text("Cửa hàng", "Store");
  textField(
      sheet, QStringLiteral("disabled"),
      [=](AppTextField* f) {
        f->setLabel(store);
        f->setText(QStringLiteral("Corvel Quận 1"));
        f->setFillColor(QColor::fromRgb(palette::canvas));
        // Disabling comes on top of the custom fill, so the picture shows how the two combine.
        f->setEnabled(false);
      },
      inlineLabel);
}

void passwordFields(Sheet& sheet) {
  sheet.section(sheet.text("Mật khẩu (AppPasswordField)", "Password field"));
  const QString label = sheet.text("Mật khẩu", "Password");
  const QString hint = sheet.text("Nhập mật khẩu", "Enter your password");
  const QString helper = sheet.text("Ít nhất 8 ký tự", "At least 8 characters");
  // The flags are given by position in the rows below. The row "hidden" is the base, with only
  // enabled set; "disabled" clears that flag, and the last row sets everything but empty.
  struct Case {
    const char* caption;
    bool inlineLabel;
    bool revealed;
    bool enabled;
    bool focused;
    bool empty;
  };
  for (const Case c :
       {Case{"hidden", false, false, true, false, false}, Case{"revealed", false, true, true, false, false},
        Case{"empty, hint", false, false, true, false, true}, Case{"focused", false, false, true, true, false},
        Case{"disabled", false, false, false, false, false}, Case{"inline", true, false, true, false, false},
        Case{"inline, revealed, focused", true, true, true, true, false}}) {
    sheet.shot(
        QString::fromLatin1(c.caption),
        [=](QWidget* host) {
          // The label's place is an option of the constructor; everything else can be changed
          // afterwards through setters.
          auto* field = new AppPasswordField(host, AppPasswordFieldOptions{.inlineLabel = c.inlineLabel});
          field->setLabel(label);
          field->setHint(hint);
          field->setHelperText(helper);
          // The hint is set in each case, but the field has to be empty for it to show.
          if (!c.empty) field->setText(QStringLiteral("corvel-2024"));
          field->setRevealed(c.revealed);
          field->setEnabled(c.enabled);
          if (c.inlineLabel) field->setCornerRadius(14);
          return field;
        },
        [=](QWidget* w) {
          // Each row passes this callback, and it does nothing unless the row asks for focus. The
          // focus goes to the line edit inside the field, after the window is shown.
          if (c.focused) static_cast<AppPasswordField*>(w)->lineEdit()->setFocus(Qt::TabFocusReason);
        });
  }
  // The toggle's tooltip, which a picture of the field cannot show.
  sheet.shot(QStringLiteral("toggle tooltips"), [](QWidget* host) {
    // This field exists only to be asked for its tooltips. The first is read before the password
    // is revealed and the second after, so the order of these lines matters. The field is a child
    // of the host and is deleted here, or it would stay in the window beside the label.
    auto* field = new AppPasswordField(host);
    const QString hidden = field->toggle()->toolTip();
    field->setRevealed(true);
    const QString shown = field->toggle()->toolTip();
    delete field;
    auto* text = new QLabel(hidden + QStringLiteral("  /  ") + shown);
    text->setTextFormat(Qt::PlainText);
    return text;
  });
}

void dropdowns(Sheet& sheet) {
  sheet.section(sheet.text("Chọn một giá trị (AppDropdown)", "Drop-down"));
  const QString label = sheet.text("Loại nghỉ", "Leave type");
  const QString annual = sheet.text("Nghỉ phép năm", "Annual leave");
  const QString sick = sheet.text("Nghỉ ốm", "Sick leave");
  const QString unpaid =
      sheet.text("Nghỉ không lương, có xác nhận của quản lý", "Unpaid leave, confirmed by the manager");
  // The value is the key of an item, 1 to 3. 0 matches none of them and stands for no choice.
  struct Case {
    const char* caption;
    int value;
    bool enabled;
    bool focused;
  };
  for (const Case c :
       {Case{"resting", 1, true, false}, Case{"focused", 1, true, true}, Case{"no value", 0, true, false},
        Case{"long label, elided", 3, true, false}, Case{"disabled", 2, false, false}}) {
    sheet.shot(
        QString::fromLatin1(c.caption),
        [=](QWidget* host) {
          auto* dropdown = new AppDropdown<int>(host);
          dropdown->setLabel(label);
          // The items are filled in before a value is chosen, so the key has something to refer
          // to.
          dropdown->setItems({{1, annual}, {2, sick}, {3, unpaid}});
          // For 0 the setter is not called at all, which leaves the drop-down in the state it has
          // after construction.
          if (c.value > 0) dropdown->setValue(c.value);
          dropdown->setEnabled(c.enabled);
          return dropdown;
        },
        [=](QWidget* w) {
          // The cast goes to the base class, which gives access to the picker without naming the
          // value type. As with the other fields, the focus goes to the inner control.
          if (c.focused) static_cast<AppDropdownBase*>(w)->picker()->setFocus(Qt::TabFocusReason);
        },
        ShotOptions{.width = 260});
  }
}

}  // namespace

void fieldsSection(Sheet& sheet) {
  // Each call opens its own section, so the page follows this order.
  framedTextFields(sheet);
  inlineTextFields(sheet);
  passwordFields(sheet);
  dropdowns(sheet);
}

}  // namespace corvel::gallery
