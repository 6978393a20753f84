#pragma once
// What a screen reader would announce without a name. The walk goes through QAccessible from the
// given widget down, as an assistive technology does, and lists every element a user can operate
// (buttons, fields, switches, tick boxes, pickers, links, tabs, and any widget that shows the
// pointing hand) that is shown and enabled and whose accessible name is empty.
//
//   const QString unnamed = corvel::test::unnamedElementsReport(dialog);
//   QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
//
// Widgets in windows of their own are not reached from another window: walk each one. The kit's
// dialogs and sheets are in-window overlays and are reached from the window they cover.

#include <QList>
#include <QString>

class QWidget;

namespace corvel::test {

struct UnnamedElement {
  QString objectName;  // empty when the widget has none
  QString className;
  QString role;
  // The element keys of its nearest ancestors that have one, nearest last ("order-queue-grid/khoi:3").
  QString keyPath;

  // "order-queue-screen/queue-card > QToolButton (Button)", with the element's own key when it has one.
  QString describe() const;
};

// Every shown, enabled, interactive element from `root` down (root included) without a name.
QList<UnnamedElement> unnamedElements(QWidget* root);
// One line per element of unnamedElements(root), headed by `where` when given; empty when every
// element has a name.
QString unnamedElementsReport(QWidget* root, const QString& where = QString());

}  // namespace corvel::test
