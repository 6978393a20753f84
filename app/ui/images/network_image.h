#pragma once
// A picture from the network, filling the widget (cropped to cover it). The fallback widget is
// shown instead while there is no address, while the picture loads and when it cannot be loaded.

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace corvel {

class NetworkImageLoader;

class NetworkImage : public QWidget {
  Q_OBJECT
 public:
  // Takes the fallback (owned by this widget). The loader is shared; without it the fallback stays.
  NetworkImage(NetworkImageLoader* loader, QWidget* fallback, QWidget* parent = nullptr);

  // The address, trimmed; empty shows the fallback. The same address again does nothing, unless
  // its last load failed.
  void setUrl(const QString& url);
  QString url() const { return url_; }

  bool hasImage() const { return !image_.isNull(); }
  QImage image() const { return image_; }
  QWidget* fallback() const { return fallback_; }

  QSize sizeHint() const override;

 Q_SIGNALS:
  void imageShown();
  void loadFailed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  [[nodiscard]] QCoro::Task<> fetch(QUrl url, quint64 generation);
  void showImage(const QImage& image);
  void showFallback();

  QPointer<NetworkImageLoader> loader_;
  QPointer<QWidget> fallback_;
  QString url_;
  QImage image_;
  quint64 generation_ = 0;
  bool failed_ = false;
};

}  // namespace corvel
