/*
 * Shows one label and value pair on a card it paints itself. The row starts empty: setLabel and
 * setValue fill the two texts and keep the accessible name and description in step with them.
 */
#include "app/features/account/profile_info_row.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QPainter>
#include <QStringList>

namespace corvel {
namespace {

constexpr int infoRowRadius = 14;
constexpr int infoRowPaddingX = 16;
constexpr int infoRowPaddingY = 12;

}  // namespace

QString emergencyContactText(const QString& name, const QString& phone) {
  QStringList parts;
  if (!name.isEmpty()) parts << name;
  if (!phone.isEmpty()) parts << phone;
  return parts.join(QStringLiteral(" · "));
}

ProfileInfoRow::ProfileInfoRow(const QString& key, QWidget* parent) : QWidget(parent) {
  setObjectName(key);
  // The padding keeps the texts clear of the border drawn in paintEvent.
  auto* column = makeColumn(this, 4, QMargins(infoRowPaddingX, infoRowPaddingY, infoRowPaddingX, infoRowPaddingY));
  label_ = new PlainLabel({}, appFont(12), palette::mutedText, this);
  label_->setObjectName(key + QStringLiteral("-label"));
  value_ = new ElidedLabel({}, this);
  value_->setObjectName(key + QStringLiteral("-value"));
  value_->setFont(appFont(15, 600));
  value_->setColor(QColor::fromRgb(palette::text));
  value_->setMaxLines(1);
  column->addWidget(label_);
  column->addWidget(value_);
  // Maximum makes the height hint the upper limit, so a layout with spare height does not stretch
  // the row.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ProfileInfoRow::setLabel(const QString& label) {
  label_->setText(label);
  setAccessibleName(label);
}

void ProfileInfoRow::setValue(const QString& value) {
  value_->setText(value.isEmpty() ? QStringLiteral("—") : value);
  // Read back from the label so that the description matches what is drawn, including the dash for
  // an empty value; value() returns that dash too.
  setAccessibleDescription(value_->text());
}

QString ProfileInfoRow::label() const { return label_->text(); }
QString ProfileInfoRow::value() const { return value_->text(); }

void ProfileInfoRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(palette::surface));
  // The half-pixel inset keeps the whole 1 px border within the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), infoRowRadius, infoRowRadius);
}

}  // namespace corvel
