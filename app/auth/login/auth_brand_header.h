#pragma once
// The brand block above the sign-in and registration forms, centred on the brand gradient: the
// white mark in a rounded square (white at 12%), the white wordmark, and the "Staff portal" line.
// Compact in the wide layout. Construct it with a parent inside the localization scope.

#include <QWidget>

class QLabel;

namespace corvel {

class AuthBrandHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit AuthBrandHeader(bool compact, QWidget* parent);

  bool isCompact() const { return compact_; }
  void setCompact(bool compact);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rebuild();

  bool compact_;
  QWidget* tile_ = nullptr;
  QLabel* portal_ = nullptr;
};

}  // namespace corvel
