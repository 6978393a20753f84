/*
 * Draws the grid of work tiles and keeps it in step with the permissions and the live summary.
 * HomeRoleTiles builds one hidden tile for each entry of roleTileKinds and never adds or removes
 * one later; updateView() shows the permitted tiles, fills in their texts and badge, and then has
 * placeTiles() set their geometry by hand, as no layout manages them. The height reported to the
 * parent layout comes from the same column rule and the number of shown tiles, so the two must be
 * changed together.
 */
#include "app/features/home/home_role_tiles.h"

#include "app/auth/session_state.h"
#include "app/features/attendance/home_summary.h"
#include "app/features/home/home_colors.h"
#include "app/features/home/home_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <array>

namespace corvel {

// The count pill of a tile: at least 22 wide, 22 high, 6 px of padding at the sides.
class HomeBadgePill final : public QWidget {
 public:
  static constexpr int pillHeight = 22;
  static constexpr int padding = 6;

  explicit HomeBadgePill(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("home-role-tile-badge"));
    setFont(appFont(12, 700));
  }

  void setCount(int count) {
    text_ = QString::number(count);
    // The width depends on the digits, so the layout has to ask for the size again; a repaint
    // alone could cut a longer number.
    updateGeometry();
    update();
  }
  QString text() const { return text_; }

  QSize sizeHint() const override {
    const int textWidth = qCeil(fontMetrics().horizontalAdvance(text_));
    // Digits 7 px wide need 7 + 12 = 19 and get 22, which paints as a circle; digits 20 px wide
    // give a pill of 32.
    return {std::max(pillHeight, textWidth + 2 * padding), pillHeight};
  }
  // The same as the hint, so that a narrow tile does not squeeze the number.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(homeColors.flag));
    const qreal radius = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setPen(QColor::fromRgb(homeColors.onFlag));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

namespace {

// The 36 × 36 box of a tile's icon: the tile's colour at 12 % behind the icon in that colour.
class RoleIconBox final : public QWidget {
 public:
  RoleIconBox(QString icon, QColor color, QWidget* parent) : QWidget(parent), icon_(std::move(icon)), color_(color) {
    setObjectName(QStringLiteral("home-role-tile-icon"));
    setFixedSize(36, 36);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintIconOnBadge(p, QRectF(rect()), 12, withOpacity(color_, 0.12), icon_, color_, 20);
  }

 private:
  QString icon_;
  QColor color_;
};

// The key does three jobs: it is looked up in the permissions, it selects the subtitle and it ends
// the tile's object name. The pointers are not owned; the table fills them with string literals,
// which live as long as the program.
struct RoleTileKind {
  const char* key;  // the permission that opens it
  const char* icon;
  QRgb color;
  TextPair title;
  const char* path;
};

// In their order on the page. The bundled icon font draws grid_view_outlined with its grid_view glyph.
const std::array<RoleTileKind, 4> roleTileKinds{{
    {"orders", "receipt_long", homeColors.ordersTone, home_texts::ordersTitle, "/orders"},
    {"kitchen", "soup_kitchen", homeColors.kitchenTone, home_texts::kitchenTitle, "/kitchen"},
    {"tables", "grid_view", homeColors.tablesTone, home_texts::tablesTitle, "/tables"},
    {"inventory", "inventory_2", homeColors.stockTone, home_texts::stockTitle, "/inventory"},
}};

// Puts the live count before the translated words; tables show two numbers, so 4 free of 12 starts
// with "4/12". The last return takes any key not tested above, which is just "inventory" in the
// present table, so a new tile kind needs a branch of its own.
QString subtitleOf(const QString& key, const HomeSummary& summary, const AppLocalizations& l10n) {
  if (key == QLatin1String("orders")) {
    return QString::number(summary.pendingOrders) + l10n.text(home_texts::ordersSubtitle);
  }
  if (key == QLatin1String("kitchen")) {
    return QString::number(summary.itemsToCook) + l10n.text(home_texts::kitchenSubtitle);
  }
  if (key == QLatin1String("tables")) {
    return QString::number(summary.freeTables) + QLatin1Char('/') + QString::number(summary.totalTables) +
           l10n.text(home_texts::tablesSubtitle);
  }
  return QString::number(summary.lowStockItems) + l10n.text(home_texts::stockSubtitle);
}

}  // namespace

// ---- HomeRoleTile ---------------------------------------------------------------------------

HomeRoleTile::HomeRoleTile(const QString& icon, QColor color, const QString& title, const QString& subtitle,
                           std::function<void()> action, int badgeCount, QWidget* parent)
    : PressableInkTile(parent) {
  setFixedHeight(tileHeight);
  setMouseCursor(Qt::PointingHandCursor);
  auto* content = new QWidget;
  // The labels and boxes cover the tile; letting the mouse through them leaves hover and press to
  // the tile itself.
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* column = makeColumn(content, 0, 12);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(new RoleIconBox(icon, color, content), 0, Qt::AlignTop);
  top->addStretch(1);
  badge_ = new HomeBadgePill(content);
  top->addWidget(badge_, 0, Qt::AlignTop);
  column->addLayout(top);
  column->addStretch(1);
  title_ = new ElidedLabel({}, content);
  title_->setObjectName(QStringLiteral("home-role-tile-title"));
  title_->setFont(appFont(15, 700));
  title_->setColor(QColor::fromRgb(homeColors.ink));
  column->addWidget(title_);
  column->addSpacing(2);
  subtitle_ = new ElidedLabel({}, content);
  subtitle_->setObjectName(QStringLiteral("home-role-tile-subtitle"));
  subtitle_->setFont(appFont(12.5));
  subtitle_->setColor(QColor::fromRgb(homeColors.muted));
  column->addWidget(subtitle_);
  setContent(content);
  setOnPressed(std::move(action));
  setTexts(title, subtitle);
  // No real count is -1, so the call below always goes through. With the default of 0, a first
  // count of 0 would return early and leave an empty pill showing.
  badgeCount_ = -1;
  setBadgeCount(badgeCount);
}

void HomeRoleTile::setTexts(const QString& title, const QString& subtitle) {
  title_->setText(title);
  subtitle_->setText(subtitle);
  // The label is built from both texts, so it has to be renewed whenever either of them changes.
  setSemanticLabel(title + QStringLiteral(", ") + subtitle);
}

void HomeRoleTile::setBadgeCount(int count) {
  if (count == badgeCount_) return;
  badgeCount_ = count;
  badge_->setVisible(count > 0);
  // A hidden pill keeps its old number, which is replaced before a positive count is seen.
  if (count > 0) badge_->setCount(count);
}

QString HomeRoleTile::title() const { return title_->text(); }

QString HomeRoleTile::subtitle() const { return subtitle_->text(); }

void HomeRoleTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool hovered = states().testFlag(InteractionState::hovered);
  paintHomeCard(p, QRectF(rect()), QColor::fromRgb(hovered ? homeColors.cardHover : homeColors.card), cornerRadius);
}

// ---- HomeRoleTiles --------------------------------------------------------------------------

HomeRoleTiles::HomeRoleTiles(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("home-role-tiles"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The fixed vertical policy together with height for width keeps the grid at the height that its
  // rows need.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  for (const RoleTileKind& kind : roleTileKinds) {
    const QString path = QString::fromLatin1(kind.path);
    auto* tile = new HomeRoleTile(
        QString::fromLatin1(kind.icon), QColor::fromRgb(kind.color), {}, {}, [this, path] { go(path); }, 0, this);
    tile->setObjectName(QStringLiteral("home-role-tile-") + QString::fromLatin1(kind.key));
    tile->hide();
    // Slots are added in the order of roleTileKinds; updateView() uses one index for both lists.
    slots_.push_back({QString::fromLatin1(kind.key), tile});
  }
  updateView();
}

QList<HomeRoleTile*> HomeRoleTiles::tiles() const {
  QList<HomeRoleTile*> shown;
  for (const Slot& slot : slots_) {
    // isHidden() tells whether the tile itself was hidden. isVisible() would also be false while
    // the page is off screen, and the grid would then place nothing.
    if (!slot.tile->isHidden()) shown.push_back(slot.tile);
  }
  return shown;
}

void HomeRoleTiles::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const HomeSummary summary = consumer_.watch(homeSummaryProvider);
  int shown = 0;
  for (std::size_t i = 0; i < roleTileKinds.size(); ++i) {
    const Slot& slot = slots_[int(i)];
    const bool held = permissions.contains(slot.key);
    slot.tile->setVisible(held);
    // A tile without permission keeps its old texts while hidden; they are set afresh on the pass
    // that shows it again.
    if (!held) continue;
    ++shown;
    slot.tile->setTexts(l10n.text(roleTileKinds[i].title), subtitleOf(slot.key, summary, l10n));
    // Only the orders tile has a badge; the others get 0, which hides the pill.
    slot.tile->setBadgeCount(slot.key == QLatin1String("orders") ? summary.pendingOrders : 0);
  }
  // The height depends on how many tiles are shown, not on which, so the parent layout is asked
  // again only when that number changes.
  if (shown != shown_) {
    shown_ = shown;
    updateGeometry();
  }
  // Placed even when the number is the same: losing one permission and gaining another moves tiles
  // without changing the count.
  placeTiles();
}

QSize HomeRoleTiles::sizeHint() const { return {twoColumnsFrom, heightForWidth(twoColumnsFrom)}; }

// Lets the page become narrower than the hint's 340 px, where the grid falls back to one column.
QSize HomeRoleTiles::minimumSizeHint() const { return {0, 0}; }

int HomeRoleTiles::heightForWidth(int width) const {
  // With no rows the formula below would give minus one gap, -16.
  if (shown_ == 0) return 0;
  const int columns = columnsForWidth(width);
  // Rounds up: three tiles at 400 px take (3 + 1) / 2 = 2 rows and 2 * 106 + 16 = 228 px of
  // height; at 300 px they take 3 rows and 350 px.
  const int rows = (shown_ + columns - 1) / columns;
  return rows * HomeRoleTile::tileHeight + (rows - 1) * rowGap;
}

void HomeRoleTiles::placeTiles() {
  const int columns = columnsForWidth(width());
  // At 340 px each column gets (340 - 14) / 2 = 163 px and the second starts at 177.
  const int tileWidth = std::max(0, (width() - (columns - 1) * columnGap) / columns);
  int index = 0;
  // The index counts shown tiles only, so a hidden one leaves no gap in the grid.
  for (HomeRoleTile* tile : tiles()) {
    const int row = index / columns;
    const int column = index % columns;
    tile->setGeometry(column * (tileWidth + columnGap), row * (HomeRoleTile::tileHeight + rowGap), tileWidth,
                      HomeRoleTile::tileHeight);
    ++index;
  }
}

void HomeRoleTiles::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeTiles();
}

void HomeRoleTiles::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void HomeRoleTiles::go(const QString& path) {
  if (platform::Router* router = platform::Router::of(this)) router->go(path);
}

}  // namespace corvel
