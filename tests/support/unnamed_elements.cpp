/*
 * Walks the accessibility tree depth first from a widget, collects the operable elements whose
 * name is blank and formats them as text. An invisible node ends its branch, while a disabled one
 * is only left out itself and its children are still visited. The key path that locates an element
 * comes from its QObject parents, not from the accessibility tree.
 */
#include "tests/support/unnamed_elements.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMetaEnum>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>

namespace corvel::test {
namespace {

// The roles a screen reader offers to operate.
constexpr std::array interactiveRoles{
    QAccessible::Button,         QAccessible::CheckBox,       QAccessible::RadioButton,
    QAccessible::ComboBox,       QAccessible::EditableText,   QAccessible::SpinBox,
    QAccessible::Slider,         QAccessible::Dial,           QAccessible::ButtonDropDown,
    QAccessible::ButtonMenu,     QAccessible::ButtonDropGrid, QAccessible::Link,
    QAccessible::PageTab,        QAccessible::MenuItem,       QAccessible::HotkeyField,
};

// WA_SetCursor is set on a widget that was given its own cursor, so a label that merely inherits
// the hand from a clickable card does not count.
bool showsPointingHand(const QWidget* widget) {
  return widget && widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
}

bool isInteractive(QAccessibleInterface* node, const QWidget* widget) {
  const QAccessible::State state = node->state();
  const QAccessible::Role role = node->role();
  // Has to come before the role search: EditableText is in the list, and a read-only field would
  // be reported.
  if (role == QAccessible::EditableText && state.readOnly) return false;
  if (std::find(interactiveRoles.begin(), interactiveRoles.end(), role) != interactiveRoles.end()) return true;
  if (state.checkable || (state.editable && !state.readOnly)) return true;
  // A widget that answers a press without a button's role (a card, a switch) still shows the hand.
  return showsPointingHand(widget);
}

QString roleName(QAccessible::Role role) {
  const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
  // A role value without an enumerator has no key and is shown as its number.
  return key ? QString::fromLatin1(key) : QString::number(static_cast<int>(role));
}

// The nearest few are enough to find the element; the window's own frames would only repeat.
constexpr qsizetype keysShown = 3;

QString keyPathOf(const QObject* object, const QObject* root) {
  QStringList keys;
  // Starts at the parent because describe adds the element's own key. With ancestors "card",
  // "grid", "screen" and "app" from the inside out, the result is "screen/grid/card" and "app" is
  // never reached.
  for (const QObject* up = object ? object->parent() : nullptr; up && keys.size() < keysShown; up = up->parent()) {
    // Ancestors without a key, or with a "qt_" name, use up none of the three places.
    if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) keys.prepend(up->objectName());
    // Checked after the key is taken, so the root's own key can appear but nothing above it.
    if (up == root) break;
  }
  return keys.join(u'/');
}

void walk(QAccessibleInterface* node, const QObject* root, QList<UnnamedElement>& found) {
  if (!node || !node->isValid()) return;
  const QAccessible::State state = node->state();
  if (state.invisible) return;
  // A node may have no QObject behind it; it is then judged by role and state alone and listed
  // with class "?" and no key path.
  QObject* object = node->object();
  auto* widget = qobject_cast<QWidget*>(object);
  if (!state.disabled && isInteractive(node, widget) && node->text(QAccessible::Name).trimmed().isEmpty()) {
    UnnamedElement element;
    element.objectName = object ? object->objectName() : QString();
    element.className = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?");
    element.role = roleName(node->role());
    element.keyPath = keyPathOf(object, root);
    found.push_back(element);
  }
  const int children = node->childCount();
  for (int i = 0; i < children; ++i) walk(node->child(i), root, found);
}

}  // namespace

QString UnnamedElement::describe() const {
  QString text = keyPath.isEmpty() ? QString() : keyPath + QStringLiteral(" > ");
  if (!objectName.isEmpty()) text += objectName + u' ';
  return text + className + QStringLiteral(" (") + role + u')';
}

QList<UnnamedElement> unnamedElements(QWidget* root) {
  QList<UnnamedElement> found;
  if (root) walk(QAccessible::queryAccessibleInterface(root), root, found);
  return found;
}

QString unnamedElementsReport(QWidget* root, const QString& where) {
  const QList<UnnamedElement> found = unnamedElements(root);
  if (found.isEmpty()) return {};
  QStringList lines;
  lines << (where.isEmpty() ? QStringLiteral("elements without an accessible name:")
                            : where + QStringLiteral(": elements without an accessible name:"));
  for (const UnnamedElement& element : found) lines << QStringLiteral("  ") + element.describe();
  return lines.join(u'\n');
}

}  // namespace corvel::test
