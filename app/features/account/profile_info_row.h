#pragma once
// One detail of the employee record: a bordered card with the label (small, grey) above the value
// (bold, one line, ending in an ellipsis); an empty value shows "—".

#include <QString>
#include <QWidget>

namespace corvel {

class ElidedLabel;
class PlainLabel;

// The non-empty of the emergency contact's name and phone, joined by " · ".
QString emergencyContactText(const QString& name, const QString& phone);

class ProfileInfoRow final : public QWidget {
  Q_OBJECT
 public:
  ProfileInfoRow(const QString& key, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setValue(const QString& value);
  QString label() const;
  // The value as shown ("—" for an empty one).
  QString value() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlainLabel* label_;
  ElidedLabel* value_;
};

}  // namespace corvel
