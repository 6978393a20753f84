/*
 * Shows stock as the filled share of a track. The bar paints the track itself, and the fill is a
 * child widget on top of it. setItem works out the share from the days left, or from quantity and
 * minimum when those are unknown, and placeFill turns it into pixels. The share is stored rather
 * than the width, so a resize only has to place the fill again.
 */
#include "app/features/inventory/stock_level_bar.h"

#include "app/ui/palette.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

// The days that fill the bar: 30 days left give 0.5, and 90 are held at 1.
constexpr double stockBarFullDays = 60;
// The least share of an item that is not "OUT": one day would be about 0.017 and is raised to
// 0.04, which is 8 px of a 200 px bar.
constexpr double stockBarLeastShare = 0.04;

// The fill of the bar: a rounded bar in its colour.
class StockLevelFill final : public QWidget {
 public:
  explicit StockLevelFill(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  void setColor(QRgb color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(color_));
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
  }

 private:
  QRgb color_ = palette::accent;
};

}  // namespace

std::optional<double> stockBarFraction(const InventoryItem& item) {
  if (item.level == QLatin1String("OUT")) return 0.0;
  if (item.daysLeft) return std::clamp(*item.daysLeft / stockBarFullDays, stockBarLeastShare, 1.0);
  return std::nullopt;
}

double stockBarFallbackFraction(double currentQuantity, double minQuantity) {
  if (currentQuantity <= 0) return 0;
  // Full at four times the minimum: with a minimum of 5, a quantity of 5 gives 0.25 and 20 or more
  // gives 1. The test for a minimum above 0 also rules out a division by zero.
  if (minQuantity > 0) return std::clamp(currentQuantity / (4 * minQuantity), 0.0, 1.0);
  // Without a minimum there is nothing to measure against, so any stock fills the bar.
  return 1;
}

StockLevelBar::StockLevelBar(const InventoryItem& item, bool low, QWidget* parent)
    : QWidget(parent), fill_(new StockLevelFill(this)) {
  setFixedHeight(barHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setItem(item, low);
}

void StockLevelBar::setItem(const InventoryItem& item, bool low) {
  setObjectName(QStringLiteral("stock-bar-") + item.id);
  fill_->setObjectName(QStringLiteral("stock-fill-") + item.id);
  const std::optional<double> share = stockBarFraction(item);
  fraction_ = std::clamp(share ? *share : stockBarFallbackFraction(item.currentQuantity, item.minQuantity), 0.0, 1.0);
  low_ = low;
  // fill_ is declared as a plain QWidget because its class is local to this file. The cast holds
  // as long as the constructor creates a StockLevelFill.
  static_cast<StockLevelFill*>(fill_)->setColor(low ? palette::danger : palette::accent);
  placeFill();
}

void StockLevelBar::placeFill() {
  const int width = static_cast<int>(std::lround(this->width() * fraction_));
  fill_->setGeometry(0, 0, width, height());
  // A share that rounds to 0 px hides the fill, so an item that is out shows the bare track.
  fill_->setVisible(width > 0);
}

void StockLevelBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFill();
}

void StockLevelBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(palette::divider));
  const qreal radius = height() / 2.0;
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace corvel
