/*
 * Lays out a header row with the title taking the spare width and a refresh button at the end; a
 * null title leaves a stretch instead.
 */
#include "app/ui/states/screen_header.h"

#include "app/ui/refresh_button.h"

#include <QHBoxLayout>

namespace corvel {

ScreenHeader::ScreenHeader(QWidget* title, QWidget* parent) : QWidget(parent), title_(title) {
  setObjectName(QStringLiteral("screen-header"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  if (title_)
    row->addWidget(title_, 1, Qt::AlignVCenter);
  else
    row->addStretch(1);
  refresh_ = new RefreshButton(this);
  row->addWidget(refresh_, 0, Qt::AlignVCenter);
}

}  // namespace corvel
