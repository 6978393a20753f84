#pragma once
// A round avatar: the photo from its address when there is one (trimmed, not empty), showing the
// initials while it loads and when it cannot be loaded; else the initials on the name's colour.

#include <QPointer>
#include <QWidget>

namespace corvel {

class NetworkImage;
class NetworkImageLoader;

// The initials of a name on its colour, in white, weight 700, at 0.38 of the size.
class InitialsView : public QWidget {
  Q_OBJECT
 public:
  InitialsView(const QString& name, int size, QWidget* parent = nullptr);
  QString initials() const { return initials_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  QString initials_;
  int size_;
};

class AvatarCircle : public QWidget {
  Q_OBJECT
 public:
  // Without a loader only the initials show.
  AvatarCircle(const QString& name, const QString& photoUrl, int size, NetworkImageLoader* loader = nullptr,
               QWidget* parent = nullptr);

  // The photo view (null when the address is empty or no loader is given).
  NetworkImage* photo() const { return photo_; }
  InitialsView* initialsView() const { return initials_; }

  QSize sizeHint() const override { return {size_, size_}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyMask();

  int size_;
  NetworkImage* photo_ = nullptr;
  InitialsView* initials_ = nullptr;
};

}  // namespace corvel
