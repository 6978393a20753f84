#pragma once
// A store's logo, 44 × 44 with rounded corners: the picture from its address drawn on white over
// the store's initials, which show until the picture arrives and stay when it cannot be loaded.
// An address of white space only shows the initials and loads nothing.

#include <QString>
#include <QWidget>

namespace corvel {

class NetworkImage;
class NetworkImageLoader;
class StoreInitialsAvatar;

class StoreLogo final : public QWidget {
  Q_OBJECT
 public:
  // Without a loader only the initials show.
  StoreLogo(const QString& storeName, const QString& logoUrl, NetworkImageLoader* loader, QWidget* parent = nullptr);

  // Null when nothing is loaded (an empty address or no loader).
  NetworkImage* picture() const { return picture_; }
  StoreInitialsAvatar* initials() const { return initials_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  NetworkImage* picture_ = nullptr;
  StoreInitialsAvatar* initials_ = nullptr;
};

}  // namespace corvel
