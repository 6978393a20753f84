#pragma once
// The login screen's two layouts and the switch between them. Narrow: the whole screen scrolls on
// the brand gradient, the full header above the form on a white sheet with rounded top corners.
// Wide: a compact header and the form on a light card, centred across and a little above the middle.

#include <QScrollArea>

class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class AuthBrandHeader;

class LoginLayout final : public QScrollArea {
  Q_OBJECT
 public:
  // Narrow until setWide says otherwise.
  explicit LoginLayout(QWidget* parent);

  // Where the form is made; setForm places it.
  QWidget* formParent() const;
  void setForm(QWidget* form);
  void setWide(bool wide);

 private:
  class Panel;

  QVBoxLayout* canvasLayout_;
  QHBoxLayout* columnRow_;
  QWidget* column_;
  AuthBrandHeader* header_;
  Panel* panel_;
  QWidget* form_ = nullptr;
};

}  // namespace corvel
