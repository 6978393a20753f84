/*
 * Builds the header's row of widgets once and from then on refreshes them in place. updateView()
 * is the one place that sets the greeting, the kitchen tooltip and the flag; it runs at the end of
 * construction, when the watched attention sections change and on a language change. The name
 * takes its own path through setName(), which the page calls, and a press on the kitchen button
 * goes through openKitchen() to the router above this widget.
 */
#include "app/features/home/home_greeting_header.h"

#include "app/core/startup/app_clock.h"
#include "app/features/home/home_colors.h"
#include "app/features/home/home_format.h"
#include "app/features/home/home_texts.h"
#include "app/features/home/kitchen_shortcut_button.h"
#include "app/shell/attention_sections_provider.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/plain_label.h"
#include "app/ui/refresh_button.h"
#include "app/ui/tiles/avatar_circle.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>

namespace corvel {

// The consumer only gets its callback here; the first watch happens in the updateView() at the end
// of the body, once the widgets that it writes to exist.
HomeGreetingHeader::HomeGreetingHeader(const QString& name, QWidget* parent)
    : QWidget(parent), name_(name), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("home-greeting-header"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 20);
  row->setSpacing(0);

  auto* texts = makeColumn(nullptr, 2, QMargins(8, 0, 0, 0));
  greeting_ = new PlainLabel({}, appFont(13), homeColors.muted, this);
  greeting_->setObjectName(QStringLiteral("home-greeting"));
  greeting_->setWordWrap(false);
  nameLabel_ = new ElidedLabel(name_, this);
  nameLabel_->setObjectName(QStringLiteral("home-greeting-name"));
  nameLabel_->setFont(appFont(24, 800));
  nameLabel_->setColor(QColor::fromRgb(homeColors.ink));
  texts->addWidget(greeting_);
  texts->addWidget(nameLabel_);
  row->addLayout(texts, 1);
  row->addSpacing(12);

  refresh_ = new RefreshButton(this);
  refresh_->setObjectName(QStringLiteral("home-refresh"));
  row->addWidget(refresh_, 0, Qt::AlignVCenter);
  kitchen_ = new KitchenShortcutButton(
      QStringLiteral("soup_kitchen"), [this] { openKitchen(); }, {}, false, this);
  kitchen_->setObjectName(QStringLiteral("home-kitchen-shortcut"));
  row->addWidget(kitchen_, 0, Qt::AlignVCenter);
  // The kitchen button's box reaches past its circle by the dot's overhang.
  row->addSpacing(8 - KitchenShortcutButton::dotBeyond);
  avatar_ = new AvatarCircle(name_, {}, avatarSize, nullptr, this);
  row->addWidget(avatar_, 0, Qt::AlignVCenter);
  updateView();
}

void HomeGreetingHeader::setName(const QString& name) {
  // The page passes the name on at each of its updates, so an equal name must not rebuild the
  // avatar.
  if (name == name_) return;
  name_ = name;
  nameLabel_->setText(name_);
  // The avatar draws one name: a new name gets a new avatar in the same place.
  auto* avatar = new AvatarCircle(name_, {}, avatarSize, nullptr, this);
  // replaceWidget() hands back the old layout item, which the caller owns, and leaves the old
  // widget alive. So both are deleted here, and only after the swap, which needs the old avatar to
  // find its place in the row.
  delete layout()->replaceWidget(avatar_, avatar);
  delete avatar_;
  avatar_ = avatar;
}

QString HomeGreetingHeader::greetingText() const { return greeting_->text(); }

void HomeGreetingHeader::openKitchen() {
  // Without a router above the widget the press does nothing.
  if (platform::Router* router = platform::Router::of(this)) router->go(QStringLiteral("/kitchen"));
}

void HomeGreetingHeader::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void HomeGreetingHeader::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  greeting_->setText(greetingForHour(l10n, appClock().time().hour()));
  kitchen_->setTooltipText(l10n.text(home_texts::kitchen));
  // The watch both reads the sections and subscribes to them, so the flag follows them without a
  // call from outside.
  kitchen_->setFlagged(!consumer_.watch(attentionSectionsProvider).isEmpty());
}

}  // namespace corvel
