/*
 * Builds form fields, buttons, tiles and plain widgets and checks the name, role, state and press
 * action that they offer through QAccessible. The tests start from a local NamesWindow, put the
 * components in its column, and read names with nameOf() from the widget a screen reader would
 * land on. ClickedRow stands in for a hand-made pressable widget whose clicks can be counted.
 * Names are compared with the literals the test set, so a failure points at the component's naming
 * order: own label first, then the fallbacks.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/announced_role.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_password_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace corvel;

namespace kit_names_test {

// A window of the app's localization scope, where the kit's components are built.
struct NamesWindow {
  // Declared before the column because members are built in this order and the column takes the
  // address of root. Root then owns the layout and the widgets added to it, and deletes them with
  // itself.
  QWidget root;
  QVBoxLayout* column = new QVBoxLayout(&root);
  // The scope is set here so that it is in place before a test can build its first component under
  // root.
  NamesWindow() { setLocalizationScope(&root, QLocale(QLocale::Vietnamese)); }
  bool show() {
    // The wait gives up after a timeout and returns false, so callers wrap the result in QVERIFY.
    root.show();
    return QTest::qWaitForWindowExposed(&root);
  }
};

// A widget that answers a press by itself, counting its clicks.
class ClickedRow final : public QWidget {
 public:
  using QWidget::QWidget;
  int clicks = 0;

 protected:
  // QWidget's own handler ignores a press and lets it go on to the parent. Accepting it keeps the
  // following release coming to this widget.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  // A click counts on release, and only inside the row: a press that is dragged out and let go
  // leaves the counter as it was.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint())) ++clicks;
  }
};

// Without an interface it returns a marker text, so the comparison fails with a readable value and
// no null pointer is followed.
QString nameOf(QWidget* widget) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return node ? node->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

}  // namespace kit_names_test

// The kit's components carry the names a screen reader announces them by, so screens get them
// without naming each one.
class KitAccessibleNamesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The input a screen reader lands on is named by the field's label, or by its hint without one.
  void aFieldIsNamedByItsLabel_data() {
    // The kind picks the component built in the test below, and the name is the text expected from
    // its input.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("name");
    QTest::newRow("text field") << "text" << "Email" << "ban@corvel.vn" << "Email";
    // The label is empty here, so the hint has to serve as the name. The multi-line row gives
    // both, and there the label wins.
    QTest::newRow("text field with only a hint") << "text" << "" << "Tìm món" << "Tìm món";
    QTest::newRow("inline label") << "inline" << "Mật khẩu hiện tại" << "" << "Mật khẩu hiện tại";
    QTest::newRow("multi-line field") << "lines" << "Ghi chú" << "Không bắt buộc" << "Ghi chú";
    QTest::newRow("password field") << "password" << "Mật khẩu" << "" << "Mật khẩu";
    QTest::newRow("inline password field") << "inline password" << "Mật khẩu" << "" << "Mật khẩu";
    QTest::newRow("dropdown") << "dropdown" << "Loại nghỉ" << "" << "Loại nghỉ";
  }
  void aFieldIsNamedByItsLabel() {
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QFETCH(QString, hint);
    QFETCH(QString, name);
    kit_names_test::NamesWindow window;
    QWidget* input = nullptr;
    if (kind == QLatin1String("password") || kind == QLatin1String("inline password")) {
      // Of the two kinds that reach this branch only "inline password" starts with an i, so it
      // alone turns the inline label on.
      auto* field = new AppPasswordField(&window.root, {.inlineLabel = kind.startsWith(u'i')});
      field->setHint(hint);
      field->setLabel(label);
      window.column->addWidget(field);
      input = field->lineEdit();
    } else if (kind == QLatin1String("dropdown")) {
      auto* field = new AppDropdown<int>(&window.root);
      field->setItems({{1, QStringLiteral("Phép năm")}});
      field->setLabel(label);
      window.column->addWidget(field);
      // The picker is found by its object name. If there is none, the null input ends as the
      // marker text of nameOf() and the comparison fails.
      input = field->findChild<QWidget*>(QStringLiteral("dropdown-picker"));
    } else {
      AppTextFieldOptions options;
      options.inlineLabel = kind == QLatin1String("inline");
      // More than one line is asked for only here. The input is then taken with inputWidget(),
      // which serves the single-line and multi-line kinds alike.
      if (kind == QLatin1String("lines")) options.maxLines = 4;
      auto* field = new AppTextField(&window.root, options);
      field->setLabel(label);
      field->setHint(hint);
      window.column->addWidget(field);
      input = field->inputWidget();
    }
    QVERIFY(window.show());
    QCOMPARE(kit_names_test::nameOf(input), name);
  }

  // A later label replaces the name, and a hint does not override a label.
  void theNameFollowsTheLabel() {
    kit_names_test::NamesWindow window;
    auto* field = new AppTextField(&window.root);
    window.column->addWidget(field);
    // The hint is set both before and after the label: the first must give way to it, and the
    // second must not take the name back.
    field->setHint(QStringLiteral("Tìm món"));
    field->setLabel(QStringLiteral("Tên món"));
    field->setHint(QStringLiteral("Ví dụ: Phở bò"));
    QCOMPARE(kit_names_test::nameOf(field->lineEdit()), QStringLiteral("Tên món"));
    field->setLabel(QStringLiteral("Dish name"));
    QCOMPARE(kit_names_test::nameOf(field->lineEdit()), QStringLiteral("Dish name"));
  }

  // A tile without a label of its own is announced by its tooltip, else by what it shows; a
  // button inside a card is not part of the card's name.
  void aTileIsNamedByWhatItShows() {
    kit_names_test::NamesWindow window;
    auto* text = new PrimaryButton(QStringLiteral("Nhận cả bàn"), &window.root);
    text->setOnPressed([] {});
    auto* busy = new SecondaryButton(QStringLiteral("Xong 1"), &window.root);
    busy->setOnPressed([] {});
    // The child is a blank widget with no text to offer, so the name has to come from the text
    // given to the constructor.
    busy->setChild(new QWidget);
    auto* icon = new SecondaryButton(QString(), &window.root);
    icon->setIconName(QStringLiteral("arrow_back"));
    icon->setToolTip(QStringLiteral("Quay lại"));
    icon->setOnPressed([] {});
    auto* labelled = new PrimaryButton(QStringLiteral("Huỷ"), &window.root);
    labelled->setSemanticLabel(QStringLiteral("Huỷ đơn"));
    labelled->setOnPressed([] {});
    auto* card = new PressableInkTile(&window.root);
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->addWidget(new PlainLabel(QStringLiteral("Bàn 3")));
    // Hidden explicitly, so showing the window later does not bring it back, and the card's name
    // must skip from "Bàn 3" straight to "2 khách".
    auto* hidden = new PlainLabel(QStringLiteral("Đang dọn"));
    hidden->hide();
    lines->addWidget(hidden);
    lines->addWidget(new PlainLabel(QStringLiteral("2 khách")));
    lines->addWidget(new PrimaryButton(QStringLiteral("Gọi món")));
    card->setContent(content);
    card->setOnPressed([] {});
    // The casts give the braced list one element type, which the loop needs because the pointers
    // are of different classes.
    for (QWidget* widget : {static_cast<QWidget*>(text), static_cast<QWidget*>(busy), static_cast<QWidget*>(icon),
                            static_cast<QWidget*>(labelled), static_cast<QWidget*>(card)}) {
      window.column->addWidget(widget);
    }
    QVERIFY(window.show());
    QCOMPARE(kit_names_test::nameOf(text), QStringLiteral("Nhận cả bàn"));
    QCOMPARE(kit_names_test::nameOf(busy), QStringLiteral("Xong 1"));
    QCOMPARE(kit_names_test::nameOf(icon), QStringLiteral("Quay lại"));
    QCOMPARE(kit_names_test::nameOf(labelled), QStringLiteral("Huỷ đơn"));
    QCOMPARE(kit_names_test::nameOf(card), QStringLiteral("Bàn 3, 2 khách"));
    // The name was already read once above, so this shows that it follows the text and is not kept
    // from the first reading.
    text->setText(QStringLiteral("Xong 2"));
    QCOMPARE(kit_names_test::nameOf(text), QStringLiteral("Xong 2"));
  }

  // Announced as a button, or as a selectable one that says whether it is selected; the press of
  // assistive technologies clicks it, and a disabled one offers none.
  void aWidgetThatAnswersAPressIsAnnouncedAsAButton() {
    kit_names_test::NamesWindow window;
    auto* row = new kit_names_test::ClickedRow(&window.root);
    // A bare QWidget has no size hint, so the minimum gives the row an area in which a release can
    // land and be counted.
    row->setMinimumSize(200, 40);
    row->setAccessibleName(QStringLiteral("Khách đổi ý"));
    announceAsSelectableButton(row);
    auto* tile = new kit_names_test::ClickedRow(&window.root);
    announceAsButton(tile);
    window.column->addWidget(row);
    window.column->addWidget(tile);
    QVERIFY(window.show());
    // One interface is kept through the selecting and disabling below, so its answers have to
    // follow the row's present state.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row);
    QCOMPARE(node->role(), QAccessible::Button);
    QVERIFY(node->state().checkable);
    QVERIFY(!node->state().checked);
    setAnnouncedSelected(row, true);
    QVERIFY(node->state().checked);
    QVERIFY(node->actionInterface());
    // The counter rises only in mouseReleaseEvent(), so a count of exactly 1 means the action
    // reached the row as one mouse click inside it.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(row->clicks, 1);
    row->setEnabled(false);
    QVERIFY(node->actionInterface()->actionNames().isEmpty());
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(plain->role(), QAccessible::Button);
    QVERIFY(!plain->state().checkable);
  }
};

// The test class carries Q_OBJECT inside a .cpp, so the moc output has to be included after it.
CORVEL_TEST(KitAccessibleNamesTest);
#include "tst_kit_accessible_names.moc"
