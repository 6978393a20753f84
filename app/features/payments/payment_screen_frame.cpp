/*
 * Sets a payment page's ground through its own QPalette, with autoFillBackground on so that the
 * page fills itself, and closes it through leaveScreen.
 */
#include "app/features/payments/payment_screen_frame.h"

#include "app/ui/back_header.h"
#include "app/ui/palette.h"

#include <QPalette>

namespace corvel {

void paintPaymentScreenGround(QWidget* page) {
  page->setAutoFillBackground(true);
  QPalette ground = page->palette();
  ground.setColor(QPalette::Window, QColor::fromRgb(palette::background));
  page->setPalette(ground);
}

void leavePaymentScreen(QWidget* page) { leaveScreen(page, paymentScreenFallback); }

}  // namespace corvel
