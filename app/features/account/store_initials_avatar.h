#pragma once
// A store's initials in white on the colour of its name: a 44 × 44 square with rounded corners.

#include <QString>
#include <QWidget>

namespace corvel {

class StoreInitialsAvatar final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int side = 44;
  static constexpr qreal cornerRadius = 12;

  explicit StoreInitialsAvatar(const QString& storeName, QWidget* parent = nullptr);
  QString initials() const { return initials_; }

  QSize sizeHint() const override { return {side, side}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString storeName_;
  QString initials_;
};

}  // namespace corvel
