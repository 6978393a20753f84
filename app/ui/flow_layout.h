#pragma once
// A layout that places its items left to right and wraps them onto new rows, with a gap between
// items and between rows (chips, card grids of fixed-width cards).

#include <QLayout>
#include <QList>

namespace corvel {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8, int runSpacing = 8);
  ~FlowLayout() override;

  void setSpacing(int spacing) override;
  int spacing() const override { return spacing_; }
  void setRunSpacing(int spacing);
  int runSpacing() const { return runSpacing_; }

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int spacing_;
  int runSpacing_;
};

}  // namespace corvel
