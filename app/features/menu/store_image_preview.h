#pragma once
// The box of the photo field: a rounded light box with a thin border, its content clipped to the
// rounded shape. While busy it holds a progress ring; otherwise the photo at its address (cropped
// to cover the box, a broken-image icon when it cannot be loaded), or an image icon without one.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvel {

class NetworkImage;
class NetworkImageLoader;
class ProgressRing;

class StoreImagePreview : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal radius = 12;
  static constexpr int iconSize = 48;
  static constexpr int ringSize = 28;

  explicit StoreImagePreview(NetworkImageLoader* loader, QWidget* parent = nullptr);

  // The photo's address; a new address loads afresh (the load is keyed by it).
  void setUrl(const QString& url);
  QString url() const { return url_; }
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }

  // What shows now: "busy", "photo", "loading", "broken" or "empty".
  QString shownState() const;
  ProgressRing* ring() const { return ring_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeRing();

  QPointer<NetworkImageLoader> loader_;
  NetworkImage* photo_ = nullptr;  // loads the photo; the box paints what it loaded
  ProgressRing* ring_;
  QString url_;
  bool busy_ = false;
  bool failed_ = false;
};

}  // namespace corvel
