/*
 * Builds a secondary button whose own content is a row of icon and label, coloured through the
 * button so that both follow its foreground.
 */
#include "app/features/orders/order_action_button.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/shrink_to_fit_label.h"

#include <QColor>
#include <QHBoxLayout>

namespace corvel {

OrderActionButton::OrderActionButton(const QString& label, const QString& iconName, QRgb light, QRgb dark,
                                     QWidget* parent)
    : SecondaryButton(label, parent) {
  setSemanticLabel(label);
  setBackground(QColor::fromRgb(light));
  setBorderColor(QColor::fromRgb(light));
  setForeground(QColor::fromRgb(dark));
  setHorizontalPadding(padding);
  // Icon and label take the button's foreground from its palette.
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(new IconView(iconName, 16, QColor(), content), 0, Qt::AlignVCenter);
  labelView_ = new ShrinkToFitLabel(label, content);
  labelView_->setObjectName(QStringLiteral("order-action-label"));
  labelView_->setFont(appFont(labelPixelSize, 700));
  labelView_->setAlignment(Qt::AlignCenter);
  // The stretch gives the label all the width that the icon and the spacing leave: in a row 84
  // wide, 84 - 16 - 6 = 62. That is the width the label has to fit.
  row->addWidget(labelView_, 1);
  setChild(content);
}

}  // namespace corvel
