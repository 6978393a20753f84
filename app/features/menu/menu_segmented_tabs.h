#pragma once
// The segmented control of the menu pages: equal segments on a pale track, the selected one raised
// on a white surface. Each label stays on one line, drawn smaller when it would not fit; each
// segment is a checkable button named by its label.

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QButtonGroup;

namespace corvel {

class MenuSegment final : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int segmentHeight = 36;

  explicit MenuSegment(const QString& label, QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

class MenuSegmentedTabs final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int trackPadding = 3;

  using OnSelect = std::function<void(int index)>;

  MenuSegmentedTabs(const QStringList& labels, int selected, OnSelect onSelect, QWidget* parent = nullptr);

  int selectedIndex() const;
  // Shows the segment as selected (no on-select call).
  void setSelectedIndex(int index);
  void setLabels(const QStringList& labels);
  MenuSegment* segment(int index) const { return segments_.value(index); }
  qsizetype count() const { return segments_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QButtonGroup* group_;
  QList<MenuSegment*> segments_;
  OnSelect onSelect_;
};

}  // namespace corvel
