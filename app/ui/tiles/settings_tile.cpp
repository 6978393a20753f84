/*
 * Builds a settings page section: a heading above a card whose rows are made from a list of items.
 * The group tells each row whether it is first or last, and the row uses this to round its hover
 * fill along the card's corners. A row lays out its content once, from its item, and afterwards
 * repaints only its hover background. Pressing is handled by the tile base class, which receives
 * the item's callback.
 */
#include "app/ui/tiles/settings_tile.h"

#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/tiles/attention_dot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvel {

namespace {

// The 36 px rounded box with the item's icon.
class TileIcon final : public QWidget {
 public:
  TileIcon(QString icon, bool destructive, QWidget* parent)
      : QWidget(parent), icon_(std::move(icon)), destructive_(destructive) {
    setObjectName(QStringLiteral("settings-tile-icon"));
    setFixedSize(36, 36);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintIconOnBadge(
        p, QRectF(rect()), 12,
        destructive_ ? withOpacity(settingsTileColors.danger, 0.10) : QColor::fromRgb(settingsTileColors.iconBadge),
        icon_, QColor::fromRgb(destructive_ ? settingsTileColors.dangerText : settingsTileColors.icon), 18);
  }

 private:
  QString icon_;
  bool destructive_;
};

// A 1 px line inset 64 px from the left.
class Divider final : public QWidget {
 public:
  explicit Divider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings-divider"));
    setFixedHeight(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The 64 px are the row's 16 px margin, the 36 px icon box and the 12 px gap, so the line
    // starts level with the title. The clamp gives an empty line when the widget is narrower than
    // that.
    p.fillRect(QRect(64, 0, std::max(width() - 64, 0), 1), QColor::fromRgb(settingsTileColors.line));
  }
};

// The card holding the tiles.
class GroupCard final : public QWidget {
 public:
  explicit GroupCard(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("settings-card")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(settingsTileColors.line), 1));
    p.setBrush(QColor::fromRgb(settingsTileColors.card));
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the straight edges sharp
    // and the border inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), SettingsTile::cornerRadius,
                      SettingsTile::cornerRadius);
  }
};

}  // namespace

// The item is moved into item_ first, so the body must read item_ and not the emptied parameter.
SettingsTile::SettingsTile(SettingsItem item, bool isFirst, bool isLast, QWidget* parent)
    : PressableInkTile(parent), item_(std::move(item)), first_(isFirst), last_(isLast) {
  setObjectName(QStringLiteral("settings-tile"));
  setSemanticLabel(item_.title);
  setMouseCursor(Qt::PointingHandCursor);
  auto* content = new QWidget;
  // Lets presses and hovering on the icon, title or chip reach the tile itself.
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(16, 7, 16, 7);
  row->setSpacing(0);
  row->addWidget(new TileIcon(item_.icon, item_.destructive, content), 0, Qt::AlignVCenter);
  row->addSpacing(12);
  auto* title = new ElidedLabel(item_.title, content);
  title->setObjectName(QStringLiteral("settings-tile-title"));
  title->setFont(appFont(15, 600));
  QPalette pal = title->palette();
  pal.setColor(QPalette::WindowText,
               QColor::fromRgb(item_.destructive ? settingsTileColors.dangerText : settingsTileColors.title));
  title->setPalette(pal);
  // The title alone stretches, which pushes the dot, count and chevron to the right edge and makes
  // the title give way first when space is short.
  row->addWidget(title, 1, Qt::AlignVCenter);
  if (item_.dot) {
    row->addWidget(new AttentionDot(8, std::nullopt, content), 0, Qt::AlignVCenter);
    row->addSpacing(8);
  }
  // Zero and negative counts show no chip.
  if (item_.count > 0) {
    auto* chip = new StatusChip(QString::number(item_.count), ChipTone::warning, {}, true, content);
    chip->setObjectName(QStringLiteral("settings-tile-count"));
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addSpacing(8);
  }
  if (!item_.destructive) {
    auto* chevron =
        new IconView(QStringLiteral("chevron_right"), 18, QColor::fromRgb(settingsTileColors.muted), content);
    chevron->setObjectName(QStringLiteral("settings-tile-chevron"));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
  }
  setContent(content);
  // Passed without a move, so item() still holds its callback.
  setOnPressed(item_.onTap);
}

void SettingsTile::paintEvent(QPaintEvent*) {
  // Without hover nothing is painted, and the card's own fill shows behind the row.
  if (!(states() & InteractionState::hovered)) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect());
  // A middle row has radius 0 at both ends and is a plain rectangle; a single row is both first
  // and last, so all four corners are rounded.
  const qreal top = first_ ? cornerRadius : 0;
  const qreal bottom = last_ ? cornerRadius : 0;
  QPainterPath path;
  path.moveTo(r.left(), r.top() + top);
  // Qt measures angles counter-clockwise from three o'clock, so a sweep of -90 runs clockwise:
  // from 180, the left edge, to 90, the top. The other corners continue the same way round. With
  // radius 0 the arc's box is empty and adds no curve.
  path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
  path.lineTo(r.right() - top, r.top());
  path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
  path.lineTo(r.right(), r.bottom() - bottom);
  path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
  path.lineTo(r.left() + bottom, r.bottom());
  path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
  path.closeSubpath();
  p.fillPath(path, QColor::fromRgb(settingsTileColors.hover));
}

SettingsGroup::SettingsGroup(const QString& title, const QList<SettingsItem>& items, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("settings-group"));
  auto* column = makeColumn(this);
  auto* heading = new PlainLabel(title, this);
  heading->setObjectName(QStringLiteral("settings-group-title"));
  heading->setFont(appFont(13, 600));
  heading->setContentsMargins(4, 0, 0, 0);
  heading->setColor(QColor::fromRgb(settingsTileColors.muted));
  column->addWidget(heading);
  column->addSpacing(8);
  auto* card = new GroupCard(this);
  auto* tiles = makeColumn(card);
  // A divider goes before every row but the first, so three items give tile, divider, tile,
  // divider, tile. An empty list leaves a card without rows and a divider count of 0.
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) {
      tiles->addWidget(new Divider(card));
      ++dividers_;
    }
    auto* tile = new SettingsTile(items[i], i == 0, i == items.size() - 1, card);
    tiles->addWidget(tile);
    // Kept in item order for tiles(); the card, as parent, owns the tiles.
    tiles_.append(tile);
  }
  column->addWidget(card);
}

}  // namespace corvel
