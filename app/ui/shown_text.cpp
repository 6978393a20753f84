/*
 * Walks the widget tree below a given root, depth first, and gathers the text of the parts it
 * recognises into one list, which shownText joins. A recognised part ends the walk on its branch,
 * so its own children are not read. Other containers add nothing themselves and are searched
 * further.
 */
#include "app/ui/shown_text.h"

#include "app/ui/button_label.h"
#include "app/ui/elided_label.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/shrink_to_fit_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QTextDocumentFragment>

namespace corvel {
namespace {

// Settles rich or plain for AutoText with Qt's own guess, then strips the markup: "<b>5</b> new"
// gives "5 new".
QString labelText(const QLabel* label) {
  const QString text = label->text();
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

void collect(const QWidget* widget, const QWidget* top, QStringList& texts) {
  for (const QObject* object : widget->children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    // isVisibleTo asks whether the child would show if top were shown, so this also works before
    // top itself is on screen. Dialogs and menus parented to the widget are windows and don't
    // count.
    if (!child || child->isWindow() || !child->isVisibleTo(top)) continue;
    if (qobject_cast<const QAbstractButton*>(child) || qobject_cast<const PressableInkTile*>(child)) continue;
    QString text;
    // Must come before the type checks: a name set on a container replaces all the texts inside
    // it.
    if (!child->accessibleName().isEmpty()) {
      text = child->accessibleName();
    } else if (const auto* label = qobject_cast<const QLabel*>(child)) {
      text = labelText(label);
    } else if (const auto* buttonLabel = qobject_cast<const ButtonLabel*>(child);
               buttonLabel && !buttonLabel->text().isEmpty()) {
      text = buttonLabel->text();  // also while a view of the caller's stands in for it
    } else if (const auto* elided = qobject_cast<const ElidedLabel*>(child)) {
      text = elided->text();
    } else if (const auto* shrinking = qobject_cast<const ShrinkToFitLabel*>(child)) {
      text = shrinking->text();
    } else {
      collect(child, top, texts);
      continue;
    }
    // Line breaks and runs of spaces become single spaces, and blank texts are dropped, so the
    // join leaves no ", , ".
    text = text.simplified();
    if (!text.isEmpty()) texts << text;
  }
}

}  // namespace

QString shownText(const QWidget* widget) {
  QStringList texts;
  if (widget) collect(widget, widget, texts);
  return texts.join(QStringLiteral(", "));
}

}  // namespace corvel
