#pragma once
// The view of a least form that shows nothing yet: hidden from the start, so that layouts give it
// no room. The real view that replaces it keeps its class name and element key.

#include <QString>
#include <QWidget>

namespace corvel {

class EmptyView : public QWidget {
  Q_OBJECT
 public:
  EmptyView(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    hide();
  }
};

}  // namespace corvel
