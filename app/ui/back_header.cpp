/*
 * Lays out a back button and a one-line title in a row, and sends a click to leaveScreen(), which
 * other code can call to leave in the same way.
 */
#include "app/ui/back_header.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/state_texts.h"
#include "platform/router/router.h"

#include <QToolButton>

namespace corvel {
namespace {

constexpr int backIconSize = 22;
constexpr int backButtonSize = 44;

}  // namespace

BackHeader::BackHeader(const QString& backKey, const QString& fallback, QWidget* parent) : QWidget(parent) {
  row_ = makeRow(this, 4, QMargins(8, 8, 16, 8));
  back_ = new QToolButton(this);
  back_->setObjectName(backKey);
  back_->setAutoRaise(true);
  back_->setIcon(iconOf(u"arrow_back", backIconSize, QColor::fromRgb(palette::text)));
  back_->setIconSize(QSize(backIconSize, backIconSize));
  back_->setFixedSize(backButtonSize, backButtonSize);
  // The text is looked up once, through this widget's place in the tree, and serves both as
  // tooltip and as the name for screen readers, since the button shows only an icon.
  const QString backText = l10nOf(this).text(state_texts::back);
  back_->setToolTip(backText);
  back_->setAccessibleName(backText);
  // The fallback is captured by value because the click comes long after the constructor's
  // argument is gone.
  connect(back_, &QToolButton::clicked, this, [this, fallback] { leaveScreen(this, fallback); });
  row_->addWidget(back_);
  title_ = new PlainLabel(QString(), appFont(titleSize, 700), palette::text, this);
  title_->setWordWrap(false);
  row_->addWidget(title_, 1);
}

void BackHeader::setTitle(const QString& title) { title_->setText(title); }

QString BackHeader::title() const { return title_->text(); }

void leaveScreen(QWidget* page, const QString& fallback) {
  // Without a router above the page, nothing happens.
  if (platform::Router* router = platform::Router::of(page)) router->popOr(fallback);
}

}  // namespace corvel
