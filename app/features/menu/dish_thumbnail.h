#pragma once
// The small square of a dish: its photo, cropped to fill the square and clipped to its rounded
// corners, or, without a photo and while it loads or when it cannot be loaded, the dish's initial
// in white on the colour of its name. The corner radius is 0.28 of the side.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvel {

class NetworkImage;
class NetworkImageLoader;

class DishThumbnail final : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal radiusFactor = 0.28;
  static constexpr qreal initialFactor = 0.4;

  // Without a loader only the square shows.
  DishThumbnail(const QString& name, const QString& imageUrl, int size, NetworkImageLoader* loader,
                QWidget* parent = nullptr);

  void setName(const QString& name);
  // A new address loads its own photo; the same one keeps what is shown.
  void setImageUrl(const QString& imageUrl);
  void setSide(int size);

  int side() const { return size_; }
  QString imageUrl() const { return url_; }
  // The photo is shown (else the square with the initial).
  bool showsPhoto() const;
  QString initial() const;

  QSize sizeHint() const override { return {size_, size_}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<NetworkImageLoader> loader_;
  QString name_;
  QString url_;
  int size_;
  NetworkImage* photo_ = nullptr;  // never shown itself: it loads, the square paints it
};

}  // namespace corvel
