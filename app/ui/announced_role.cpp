#include "app/ui/announced_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace corvel {
namespace {

constexpr char kindProperty[] = "corvelAnnouncedKind";
constexpr char selectedProperty[] = "corvelAnnouncedSelected";

enum class AnnouncedKind { button = 1, selectableButton = 2 };

AnnouncedKind announcedKind(const QObject* object) {
  return static_cast<AnnouncedKind>(object->property(kindProperty).toInt());
}

void click(QWidget* widget, QEvent::Type type, Qt::MouseButtons buttons) {
  const QPointF centre = QRectF(widget->rect()).center();
  QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

class AnnouncedButton final : public QAccessibleWidget {
 public:
  explicit AnnouncedButton(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (announcedKind(widget()) == AnnouncedKind::selectableButton) {
      state.checkable = true;
      state.checked = widget()->property(selectedProperty).toBool();
    }
    return state;
  }
  // Without a name of its own it is announced by its tooltip, as an icon-only button is.
  QString text(QAccessible::Text kind) const override {
    const QString text = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && text.isEmpty() ? widget()->toolTip() : text;
  }
  QStringList actionNames() const override {
    return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !widget()->isEnabled()) return;
    // The press may take the widget away, and this interface with it: nothing of it is touched after.
    const QPointer<QWidget> target(widget());
    click(target, QEvent::MouseButtonPress, Qt::LeftButton);
    if (target) click(target, QEvent::MouseButtonRelease, Qt::NoButton);
  }
};

QAccessibleInterface* announcedAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !widget->property(kindProperty).isValid()) return nullptr;
  return new AnnouncedButton(widget);
}

void announce(QWidget* widget, AnnouncedKind kind) {
  static const bool installed = [] {
    QAccessible::installFactory(&announcedAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  widget->setProperty(kindProperty, static_cast<int>(kind));
  // An interface made before (naming a widget makes one while a screen reader listens) would keep
  // the plain widget's role: it goes, and the next look-up makes the button.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
  if (made && !dynamic_cast<AnnouncedButton*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void announceAsButton(QWidget* widget) { announce(widget, AnnouncedKind::button); }

void announceAsSelectableButton(QWidget* widget) { announce(widget, AnnouncedKind::selectableButton); }

void setAnnouncedSelected(QWidget* widget, bool selected) {
  if (widget->property(selectedProperty).toBool() == selected) return;
  widget->setProperty(selectedProperty, selected);
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace corvel
