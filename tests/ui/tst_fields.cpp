/*
 * Checks text, password and dropdown fields, first through the plain functions behind them and
 * then as widgets in a shown window. Tables drive the decoration colours and the two input
 * formatters. In the text field, typed or inserted text passes the formatters and the hard limit
 * before it becomes the field's text; an error, set from outside or raised by the live limit, then
 * reaches the frame's message, the box's border colour and the shake. Each widget slot builds its
 * own FieldsWindow.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/elided_label.h"
#include "app/ui/field_box.h"
#include "app/ui/field_decoration.h"
#include "app/ui/field_frame.h"
#include "app/ui/motion_duration.h"
#include "app/ui/password_visibility_toggle.h"
#include "app/ui/shake_x.h"
#include "app/ui/text_input_formatter.h"
#include "app/ui/too_long_error.h"
#include "tests/support/test_main.h"
#include "tests/ui/interaction_states_for_tests.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace corvel;

using corvel::test::S;

namespace {

const QString grin = QString::fromUtf8("\U0001F600");  // two UTF-16 units

struct FieldsWindow {
  QWidget root;
  QVBoxLayout* column;
  explicit FieldsWindow(QLocale::Language language = QLocale::Vietnamese) {
    setLocalizationScope(&root, QLocale(language));
    // Animations stay on, because the error checks look for a running shake.
    setAnimationsDisabled(&root, false);
    column = new QVBoxLayout(&root);
    root.resize(420, 400);
  }
  bool show() {
    root.show();
    QApplication::setActiveWindow(&root);
    return QTest::qWaitForWindowActive(&root);
  }
};

bool shaking(FieldFrame* frame) { return frame->shake()->animation()->state() == QAbstractAnimation::Running; }
// Stops a shake by hand. Without this the animation of one error could still be running when the
// next change is checked, and shaking would be true whatever that change did.
void settle(FieldFrame* frame) { frame->shake()->animation()->stop(); }

}  // namespace

class FieldsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Border and halo carry their alpha in the first two digits, and an empty halo means none. The
  // hovered border has 8c, 140 of 255 or about 55%; the halos have 24, 36 of 255 or about 14%.
  void decoration_data() {
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("error");
    QTest::addColumn<InteractionStates>("states");
    QTest::addColumn<QString>("border");  // #aarrggbb
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("halo");
    QTest::addColumn<QString>("fill");
    QTest::newRow("resting") << false << false << S({}) << "#ffe2e8f0" << 1.0 << ""
                             << "#ffffff";
    QTest::newRow("hovered") << false << false << S({InteractionState::hovered}) << "#8c64748b" << 1.0 << ""
                             << "#ffffff";
    // Hovered is set too, so this row also fixes that focus wins over hover.
    QTest::newRow("focused") << false << false << S({InteractionState::focused, InteractionState::hovered})
                             << "#ff067a82" << 1.5 << "#24067a82"
                             << "#ffffff";
    QTest::newRow("error") << false << true << S({}) << "#ffe25c4a" << 1.5 << "#24e25c4a"
                           << "#ffffff";
    QTest::newRow("error wins over focus")
        << false << true << S({InteractionState::focused}) << "#ffe25c4a" << 1.5 << "#24e25c4a"
        << "#ffffff";
    QTest::newRow("disabled") << true << false << S({InteractionState::disabled}) << "#ffe2e8f0" << 1.0 << ""
                              << "#f1f5f9";
  }
  void decoration() {
    QFETCH(bool, disabled);
    QFETCH(bool, error);
    QFETCH(InteractionStates, states);
    QFETCH(QString, border);
    QFETCH(qreal, width);
    QFETCH(QString, halo);
    QFETCH(QString, fill);
    const FieldDecoration d = fieldDecoration(disabled, error, states);
    QCOMPARE(d.border.name(QColor::HexArgb), border);
    QCOMPARE(d.borderWidth, width);
    QCOMPARE(d.halo ? d.halo->name(QColor::HexArgb) : QString(), halo);
    QCOMPARE(d.fill.name(), fill);
    QCOMPARE(d.radius, 12.0);
  }

  void inlineDecorationAndPadding() {
    // The caller's fill and radius are used while the field is enabled; the disabled case below is
    // given the same fill but turns grey.
    const FieldDecoration own = inlineFieldDecoration(false, false, S({}), QColor("#f4f7f6"), 14);
    QCOMPARE(own.fill.name(), QStringLiteral("#f4f7f6"));
    QCOMPARE(own.radius, 14.0);
    const FieldDecoration disabled =
        inlineFieldDecoration(true, false, S({InteractionState::disabled}), QColor("#f4f7f6"), 14);
    QCOMPARE(disabled.fill.name(), QStringLiteral("#f1f5f9"));
    QCOMPARE(fieldContentPadding(true), QMarginsF(4, 11.5, 12, 11.5));
    QCOMPARE(fieldContentPadding(false), QMarginsF(12, 11.5, 12, 11.5));
    QCOMPARE(fieldTextStyle().color.name(), QStringLiteral("#0f172a"));
    QCOMPARE(fieldTextStyle(true).color.name(), QStringLiteral("#64748b"));
    QCOMPARE(fieldTextStyle().lineHeight, 1.4);
  }

  void moneyDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The input loses its dots and the suffix, leaving 1500000, which is then grouped by threes
    // from the right.
    QTest::newRow("pasted with grouping and suffix") << "1.500.000đ"
                                                     << "1.500.000";
    QTest::newRow("plain digits") << "1234567"
                                  << "1.234.567";
    QTest::newRow("three digits") << "999"
                                  << "999";
    // The text is grouped as digits and not read as a number, which would give 12 here.
    QTest::newRow("leading zeros stay") << "0012"
                                        << "0.012";
    QTest::newRow("letters only") << "abc"
                                  << "";
    // The Arabic-Indic digits count as digits for QChar::isDigit, so the filter has to be narrower
    // and accept just 0 to 9.
    QTest::newRow("non-ASCII digits go") << QString::fromUtf8("١٢٣45") << "45";
  }
  void moneyDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // The typed value has its selection at 2 and a composing range from 0 to 1. Both are lost: the
    // caret goes to the end of the regrouped text and the composing start becomes -1, since the
    // old offsets no longer fit it.
    const TextEditingValue result = MoneyDigitsFormatter().formatEditUpdate({}, {typed, 2, 2, 0, 1});
    QCOMPARE(result.text, kept);
    QCOMPARE(result.selectionBase, kept.size());
    QCOMPARE(result.selectionExtent, kept.size());
    QCOMPARE(result.composingStart, -1);
  }

  void maxChars_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("130 pasted, 120 kept") << 120 << QString(130, QLatin1Char('a')) << QString(120, QLatin1Char('a'));
    QTest::newRow("emoji counts once") << 3 << (QStringLiteral("ab") + grin) << (QStringLiteral("ab") + grin);
    QTest::newRow("cut after a whole pair")
        << 3 << (QStringLiteral("ab") + grin + QStringLiteral("c")) << (QStringLiteral("ab") + grin);
    // The limit of 2 keeps the letter and a whole emoji, which is 3 units. Cutting after 2 units
    // would leave a lone high surrogate at the end, which the last check of maxChars also looks
    // for.
    QTest::newRow("never half a pair") << 2 << (QStringLiteral("a") + grin + grin) << (QStringLiteral("a") + grin);
  }
  void maxChars() {
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    const TextEditingValue result =
        MaxCharsFormatter(maximum).formatEditUpdate({}, TextEditingValue::collapsedAtEnd(typed));
    QCOMPARE(result.text, kept);
    QCOMPARE(result.selectionExtent, kept.size());
    QVERIFY(result.text.isEmpty() || !result.text.back().isHighSurrogate());
  }

  void maxCharsKeepsAShortValueWhole() {
    // A value within the limit comes back with its selection (1 to 2) and composing range (0 to 3)
    // intact, so the formatter does not disturb an input method in the middle of a word.
    const TextEditingValue value{QStringLiteral("abc"), 1, 2, 0, 3};
    QCOMPARE(MaxCharsFormatter(5).formatEditUpdate({}, value), value);
  }

  void tooLong() {
    const AppLocalizationsVi vi;
    const AppLocalizationsEn en;
    // Surrounding spaces are not counted: 16 characters shrink to 10, and a length equal to the
    // limit is allowed.
    QVERIFY(!tooLongError(vi, QStringLiteral("   0123456789   "), 10));
    QCOMPARE(tooLongError(vi, QStringLiteral("01234567890"), 10),
             std::optional<QString>(QStringLiteral("Quá dài: tối đa 10 ký tự (đang có 11).")));
    QCOMPARE(tooLongError(en, QStringLiteral("01234567890"), 10),
             std::optional<QString>(QStringLiteral("Too long: at most 10 characters (you have 11).")));
    // Nine digits and one emoji are 10 characters but 11 units, so the count goes by code points.
    QVERIFY(!tooLongError(vi, QStringLiteral("123456789") + grin, 10));
    QCOMPARE(codePointCount(QString(grin + grin)), 2);
    // The order of the list decides. "ok" fits in 5, "123456" is reported with 6 against 5, and
    // the third entry, also too long, does not show.
    const auto first = firstTooLongError(
        en, {{QStringLiteral("ok"), 5}, {QStringLiteral("123456"), 5}, {QStringLiteral("12345678"), 3}});
    QCOMPARE(first, std::optional<QString>(QStringLiteral("Too long: at most 5 characters (you have 6).")));
    QVERIFY(!firstTooLongError(en, {{QStringLiteral("ok"), 5}}));
  }

  void liveLimitShowsTheMessageAndTheErrorColours() {
    FieldsWindow window;
    auto* field = new AppTextField(&window.root);
    field->setLabel(QStringLiteral("Ghi chú"));
    field->setLiveCharLimit(32);
    window.column->addWidget(field);
    QVERIFY(window.show());
    field->lineEdit()->setFocus();
    // Exactly 32 characters are still allowed and leave the message hidden; the next key makes 33
    // and raises the error.
    QTest::keyClicks(field->lineEdit(), QString(32, QLatin1Char('x')));
    QVERIFY(!field->errorShown());
    QVERIFY(!field->frame()->messageView()->isVisible());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("y"));
    QCOMPARE(field->errorShown(), std::optional<QString>(QStringLiteral("Quá dài: tối đa 32 ký tự (đang có 33).")));
    QVERIFY(field->frame()->messageView()->isVisible());
    QCOMPARE(field->frame()->messageView()->text(), *field->errorShown());
    QCOMPARE(field->frame()->messageView()->palette().color(QPalette::WindowText).name(), QStringLiteral("#b23325"));
    QCOMPARE(field->box()->currentDecoration().border.name(), QStringLiteral("#e25c4a"));
    QCOMPARE(field->text().size(), 33);  // a soft limit keeps the text

    // The text is still 33 long, so the live limit still applies; an error set from outside takes
    // precedence over it.
    field->setErrorText(QStringLiteral("Bắt buộc"));
    QCOMPARE(field->errorShown(), std::optional<QString>(QStringLiteral("Bắt buộc")));
    field->setErrorText(std::nullopt);
    field->setText(QStringLiteral("ngắn"));
    QVERIFY(!field->errorShown());
    QCOMPARE(field->box()->currentDecoration().border.name(), QStringLiteral("#067a82"));  // still focused
  }

  void hardLimitCutsWhatIsTypedOrPasted() {
    FieldsWindow window;
    auto* field = new AppTextField(&window.root);
    field->setMaxLength(5);
    window.column->addWidget(field);
    QVERIFY(window.show());
    QSignalSpy changes(field, &AppTextField::changed);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abcdefg"));
    QCOMPARE(field->text(), QStringLiteral("abcde"));
    // Emptied first, because the field is already at its limit and would have no room for the
    // insert.
    field->setText(QString());
    // Six characters in 8 units. The limit of 5 drops the z and keeps 7 units, with both emojis
    // whole and the cursor at 7.
    field->lineEdit()->insert(QStringLiteral("abc") + grin + grin + QStringLiteral("z"));
    QCOMPARE(field->text(), QStringLiteral("abc") + grin + grin);
    QCOMPARE(field->lineEdit()->cursorPosition(), field->text().size());
    QCOMPARE(changes.last().first().toString(), field->text());
  }

  void moneyFieldFormatsAsTheUserTypes() {
    FieldsWindow window;
    auto* field = new AppTextField(&window.root);
    field->setInputFormatters({std::make_shared<MoneyDigitsFormatter>()});
    field->setSuffix(new QLabel(QStringLiteral("đ")));
    field->setKeyboardType(KeyboardType::number);
    window.column->addWidget(field);
    QVERIFY(window.show());
    // The text is regrouped during typing, so the cursor has to allow for the added dot: 6 keys
    // end at position 7.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("150000"));
    QCOMPARE(field->text(), QStringLiteral("150.000"));
    QCOMPARE(field->lineEdit()->cursorPosition(), 7);
    field->lineEdit()->selectAll();
    field->lineEdit()->insert(QStringLiteral("1.500.000đ"));
    QCOMPARE(field->text(), QStringLiteral("1.500.000"));
    QCOMPARE(field->lineEdit()->cursorPosition(), 9);
    QVERIFY(field->inputWidget()->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
  }

  void multiLineFieldGrowsToItsMaximum() {
    FieldsWindow window;
    auto* field =
        new AppTextField(&window.root, AppTextFieldOptions{.maxLines = 4, .minLines = 2, .inlineLabel = false});
    field->setMaxLength(10);
    window.column->addWidget(field);
    QVERIFY(window.show());
    QVERIFY(field->textEdit());
    // Measured while the field is empty, when it has its minimum of 2 lines; this is the unit for
    // the check at the end.
    const int twoLines = field->textEdit()->height();
    field->textEdit()->setFocus();
    // Six rounds would type 12 characters, but the limit stops at 10, after the fifth line break.
    // That makes 6 lines, more than the maximum of 4, so the height stops at twice the two-line
    // height.
    for (const QChar c : QStringLiteral("abcdef")) {
      QTest::keyClicks(field->textEdit(), QString(c));
      QTest::keyClick(field->textEdit(), Qt::Key_Return);
    }
    QCOMPARE(field->text(), QStringLiteral("a\nb\nc\nd\ne\n"));  // the hard limit of 10 took the rest
    QTRY_VERIFY(field->textEdit()->height() > twoLines);
    QCOMPARE(field->textEdit()->height(), twoLines * 2);
  }

  void errorChangesShakeTheFrame() {
    FieldsWindow window;
    auto* field = new AppTextField(&window.root);
    window.column->addWidget(field);
    QVERIFY(window.show());
    FieldFrame* frame = field->frame();
    field->setErrorText(QStringLiteral("Sai mật khẩu"));
    QVERIFY(shaking(frame));
    settle(frame);
    // The same text again is no change and must not shake; settle has stopped the first shake, so
    // a new one would show.
    field->setErrorText(QStringLiteral("Sai mật khẩu"));
    QVERIFY(!shaking(frame));
    field->setErrorText(QStringLiteral("Email không hợp lệ"));
    QVERIFY2(shaking(frame), "another error shakes again");
    settle(frame);
    field->setErrorText(std::nullopt);
    QVERIFY2(!shaking(frame), "clearing the error does not shake");
  }

  void disabledFieldIsGreyAndTakesNoFocus() {
    FieldsWindow window;
    auto* field = new AppTextField(&window.root);
    window.column->addWidget(field);
    field->setEnabled(false);
    QVERIFY(window.show());
    QCOMPARE(field->box()->states(), S({InteractionState::disabled}));
    QCOMPARE(field->box()->currentDecoration().fill.name(), QStringLiteral("#f1f5f9"));
    field->lineEdit()->setFocus();
    QVERIFY(!field->lineEdit()->hasFocus());
  }

  void inlineFieldCarriesItsLabelInside() {
    FieldsWindow window;
    auto* field = new AppTextField(&window.root,
                                   AppTextFieldOptions{.maxLines = 1, .minLines = std::nullopt, .inlineLabel = true});
    field->setLabel(QStringLiteral("Email"));
    field->setHint(QStringLiteral("ten@corvel.vn"));
    field->setCornerRadius(14);
    field->setFillColor(QColor("#f4f7f6"));
    field->setLiveCharLimit(3);
    window.column->addWidget(field);
    QVERIFY(window.show());
    auto* box = qobject_cast<AppTextBox*>(field->box());
    QVERIFY(box);
    // With inlineLabel the label moves from the frame into the box; the frame's own label stays
    // hidden.
    QVERIFY(box->labelView()->isVisible());
    QVERIFY(!field->frame()->labelView()->isVisible());
    QVERIFY(field->lineEdit()->placeholderText().isEmpty());
    QVERIFY(box->height() >= 56);
    QCOMPARE(field->lineEdit()->font().weight(), QFont::Bold);
    QCOMPARE(box->currentDecoration().radius, 14.0);
    QCOMPARE(box->currentDecoration().fill.name(), QStringLiteral("#f4f7f6"));
    // Four characters exceed the live limit of 3, so the shake comes from the live check and not
    // from setErrorText.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abcd"));
    QVERIFY(field->errorShown());
    QVERIFY2(shaking(field->frame()), "the inline field shakes on the error it shows");
  }

  void passwordRevealToggle() {
    FieldsWindow window(QLocale::English);
    auto* field = new AppPasswordField(&window.root);
    field->setLabel(QStringLiteral("Password"));
    window.column->addWidget(field);
    QVERIFY(window.show());
    auto* toggle = field->findChild<PasswordVisibilityToggle*>(QStringLiteral("app-password-reveal"));
    QVERIFY(toggle);
    QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
    // Tooltip and icon name what a click would do, not the current state.
    QCOMPARE(toggle->toolTip(), QStringLiteral("Show password"));
    QCOMPARE(toggle->iconName(), QStringLiteral("visibility"));
    QVERIFY(field->lineEdit()->inputMethodHints().testFlag(Qt::ImhHiddenText));
    QCOMPARE(field->lineEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field->lineEdit()),
             0x2022);

    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(field->isRevealed());
    QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Normal);
    QCOMPARE(toggle->toolTip(), QStringLiteral("Hide password"));
    QCOMPARE(toggle->iconName(), QStringLiteral("visibility_off"));

    // Changing the scope translates the tooltip in place and leaves the field revealed, so it is
    // still the hide text.
    setLocalizationScope(&window.root, QLocale(QLocale::Vietnamese));
    QCOMPARE(toggle->toolTip(), QStringLiteral("Ẩn mật khẩu"));

    field->setEnabled(false);
    // The click is sent to the toggle although the field is disabled; the revealed state has to
    // stay until the field is enabled and clicked again.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY2(field->isRevealed(), "the toggle of a disabled field does nothing");
    QCOMPARE(toggle->states(), S({InteractionState::disabled}));
    field->setEnabled(true);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!field->isRevealed());
    QCOMPARE(toggle->toolTip(), QStringLiteral("Hiện mật khẩu"));
  }

  void passwordFieldIsNeverInTheErrorColours() {
    FieldsWindow window;
    auto* field = new AppPasswordField(&window.root, AppPasswordFieldOptions{.inlineLabel = true});
    field->setLabel(QStringLiteral("Mật khẩu"));
    field->setHelperText(QStringLiteral("Ít nhất 8 ký tự"));
    window.column->addWidget(field);
    QVERIFY(window.show());
    QVERIFY(!field->box()->hasError());
    QVERIFY(field->frame()->messageView()->isVisible());
    // The helper text uses the same kind of message view as an error but in grey, so the colour
    // tells them apart.
    QCOMPARE(field->frame()->messageView()->palette().color(QPalette::WindowText).name(), QStringLiteral("#64748b"));
    QVERIFY(qobject_cast<AppTextBox*>(field->box()));
  }

  void dropdownReportsThePickedValue() {
    FieldsWindow window;
    auto* dropdown = new AppDropdown<int>(&window.root);
    dropdown->setLabel(QStringLiteral("Loại nghỉ"));
    dropdown->setItems(
        {{1, QStringLiteral("Nghỉ phép năm")}, {2, QStringLiteral("Nghỉ ốm")}, {3, QStringLiteral("Việc riêng")}});
    dropdown->setValue(2);
    window.column->addWidget(dropdown);
    QVERIFY(window.show());
    QCOMPARE(dropdown->picker()->currentText(), QStringLiteral("Nghỉ ốm"));
    QCOMPARE(dropdown->box()->height(), 44);
    QList<int> picked;
    dropdown->setOnChanged([&picked](const int& value) { picked << value; });
    // Emits the picker's signal directly in place of opening the popup. Its argument is an index:
    // entry 2 is the third item, whose value is 3, and the handler gets the value.
    Q_EMIT dropdown->picker()->activated(2);
    QCOMPARE(picked, QList<int>{3});
    QCOMPARE(dropdown->value(), std::optional<int>(3));
    dropdown->setValue(std::nullopt);
    // Having no value is index -1 in the picker, and setting it must not call the handler.
    QCOMPARE(dropdown->picker()->currentIndex(), -1);
    QCOMPARE(picked.size(), 1);  // a value set by the program is not a pick

    dropdown->picker()->setFocus(Qt::TabFocusReason);
    QCOMPARE(dropdown->states(), S({InteractionState::focused}));
    QCOMPARE(dropdown->box()->currentDecoration().border.name(), QStringLiteral("#067a82"));
    // The picker had the focus until now; disabling replaces the focused state and does not add to
    // it.
    dropdown->setEnabled(false);
    QCOMPARE(dropdown->states(), S({InteractionState::disabled}));
    QVERIFY(!dropdown->picker()->isEnabled());
  }
};

CORVEL_TEST(FieldsTest);
#include "tst_fields.moc"
