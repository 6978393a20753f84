/*
 * Turns a shell model into the items of the bottom bar, the rail and the side menu, and paints
 * their surfaces. Each frame's setModel passes its entries to showItems, which reuses the item
 * widgets; a press comes back as a signal with the entry's path, and the frames do no navigation
 * themselves. The index functions choose the selected item for a location. Layouts place the items
 * of the rail and the side menu, while the bottom bar computes its own geometry and moves a pill
 * to the chosen tab.
 */
#include "app/shell/nav_frames.h"

#include "app/auth/nav_entry.h"
#include "app/ui/column.h"
#include "app/ui/curves.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/motion_duration.h"
#include "app/ui/painters/brand_mark.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvel {
namespace {

// Makes the scrolling list see-through, so the surface painted by the frame behind it shows. The
// area takes ownership of `content`.
QScrollArea* plainScrollArea(QWidget* content) {
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(content);
  area->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget, which turns the content's background filling on.
  content->setAutoFillBackground(false);
  area->setAutoFillBackground(false);
  return area;
}

// Reuses `items` for `data`, creating the missing ones in `layout`; hides what is left over.
template <typename Item>
void showItems(std::vector<Item*>& items, QBoxLayout* layout, QWidget* owner, const QList<NavItemData>& data,
               const AppLocalizations& l10n, std::optional<int> selected,
               const std::function<void(const QString&)>& onPressed) {
  // The pool grows but does not shrink. After five entries and then three, items 3 and 4 stay
  // hidden, ready for the next longer list.
  while (items.size() < size_t(data.size())) {
    auto* item = new Item(owner);
    // Adding to a layout moves the item from `owner` to the widget that the layout manages.
    // Without a layout the item stays a child of `owner`, which must place it itself.
    if (layout) layout->addWidget(item);
    items.push_back(item);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    Item* item = items[i];
    if (i >= size_t(data.size())) {
      item->hide();
      continue;
    }
    const NavItemData entry = data.at(qsizetype(i));
    // A reused item may have stood for another entry, so its data, name, selection and callback
    // are all set again.
    item->setData(entry, l10n);
    item->setObjectName(QStringLiteral("nav-") + entry.path);
    item->setSelected(selected && *selected == int(i));
    // The path is captured by value because the callback outlives `entry`, a local of this loop.
    item->setOnPressed([onPressed, path = entry.path] { onPressed(path); });
    item->show();
  }
}

template <typename Item>
QList<Item*> visibleOf(const std::vector<Item*>& items) {
  QList<Item*> shown;
  for (Item* item : items) {
    // isHidden looks at the item's own state, so items still count while the frame around them is
    // not on screen; isVisible would drop them.
    if (!item->isHidden()) shown.push_back(item);
  }
  return shown;
}

}  // namespace

// The first tab that contains the location wins, so the order of the tabs matters when paths
// overlap. No match gives no selection.
std::optional<int> tabIndexFor(const QList<NavItemData>& tabs, const QString& location) {
  for (int i = 0; i < tabs.size(); ++i) {
    if (locationWithin(location, tabs.at(i).path)) return i;
  }
  return std::nullopt;
}

// Falls back so that the bar has a selected tab whenever it has tabs: a location outside them
// selects "/me", or the first tab if "/me" is not among them. With tabs "/a" and "/me", the
// location "/x" gives 1.
std::optional<int> bottomTabIndexFor(const QList<NavItemData>& tabs, const QString& location) {
  if (const std::optional<int> index = tabIndexFor(tabs, location)) return index;
  for (int i = 0; i < tabs.size(); ++i) {
    if (tabs.at(i).path == QLatin1String("/me")) return i;
  }
  if (!tabs.isEmpty()) return 0;
  return std::nullopt;
}

// The longest matching path wins, so a nested entry beats the one it lies under. If "/stock" and
// "/stock/count" both contain the location, the second is chosen in either order; of two equally
// long paths the first stays.
std::optional<int> workIndexFor(const QList<NavItemData>& entries, const QString& location) {
  std::optional<int> kept;
  for (int i = 0; i < entries.size(); ++i) {
    if (!locationWithin(location, entries.at(i).path)) continue;
    if (!kept || entries.at(i).path.size() > entries.at(*kept).path.size()) kept = i;
  }
  return kept;
}

// ---- bottom tab bar ----------------------------------------------------------------------------

BottomTabBar::BottomTabBar(QWidget* parent) : QWidget(parent), pillAnimation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("bottom-tab-bar"));
  setFixedHeight(barHeight);
  pillAnimation_->setEasingCurve(pressSpringEasing());
  connect(pillAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    pillIndex_ = value.toReal();
    update();
  });
}

void BottomTabBar::setModel(const ShellModel& model, const AppLocalizations& l10n) {
  // The bar does not use model.selectedTab, because it wants a fallback where the rail and the
  // side menu show no selection.
  const std::optional<int> selected = bottomTabIndexFor(model.tabs, model.location);
  showItems(items_, nullptr, this, model.tabs, l10n, selected,
            [this](const QString& path) { Q_EMIT tabActivated(path); });
  shown_ = int(model.tabs.size());
  // Only a move from one known tab to another slides the pill. The first selection is placed at
  // once, as there is no earlier tab to come from.
  if (selected && selected_ && *selected != *selected_) {
    const auto duration = motionDuration(this, pillDuration);
    pillAnimation_->stop();
    if (duration.count() > 0) {
      // Starts from the pill's present position, which may lie between two tabs if an earlier
      // slide was still running.
      pillAnimation_->setStartValue(pillIndex_);
      pillAnimation_->setEndValue(qreal(*selected));
      pillAnimation_->setDuration(int(duration.count()));
      pillAnimation_->start();
    } else {
      pillIndex_ = *selected;
    }
  } else if (selected) {
    pillIndex_ = *selected;
  }
  // Stored only now, since the comparison above needs the previous selection.
  selected_ = selected;
  layoutItems();
  update();
}

QList<BottomTabItem*> BottomTabBar::items() const { return visibleOf(items_); }

void BottomTabBar::resizeEvent(QResizeEvent*) { layoutItems(); }

void BottomTabBar::layoutItems() {
  // Without tabs there is nothing to place, and the division below would be by zero.
  if (shown_ == 0) return;
  const qreal inner = width() - 2 * 2.75;
  const qreal itemWidth = inner / shown_;
  for (int i = 0; i < shown_; ++i) {
    // Both edges come from the exact position instead of adding up rounded widths, so neighbours
    // meet without gaps. At width 300 with four tabs an item is 73.625 wide, and the edges fall at
    // 2, 76, 150, 223 and 297.
    const int left = int(2.75 + i * itemWidth);
    const int right = int(2.75 + (i + 1) * itemWidth);
    // The first shown_ items of the pool are the ones in use, because showItems fills it from the
    // front.
    items_[size_t(i)]->setGeometry(left, 6, right - left, height() - 12);
  }
}

// Uses the same item width as layoutItems, but with pillIndex_ as a fraction, so 1.5 puts the pill
// halfway between the second and third tabs. It is inset by 3.25 on both sides: at width 300 with
// four tabs, index 1 gives x 79.625 and width 67.125.
QRectF BottomTabBar::pillRect() const {
  const qreal itemWidth = (width() - 2 * 2.75) / qMax(1, shown_);
  return QRectF(2.75 + pillIndex_ * itemWidth + 3.25, 6, itemWidth - 6.5, height() - 12);
}

void BottomTabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the 1 px border on whole pixels, which keeps its straight edges
  // sharp and inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The shadow, then the white frame with its border.
  for (int i = 6; i >= 1; --i) {
    // Nested shapes, largest first, reach from 3 px beyond the lowered frame down to 0.5 px, so
    // the layers overlap most close to the frame.
    QPainterPath shadow;
    shadow.addRoundedRect(frame.translated(0, 3).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), 30, 30);
    painter.fillPath(shadow, QColor::fromRgba(shell_colors::shadow));
  }
  QPainterPath path;
  path.addRoundedRect(frame, 30, 30);
  painter.fillPath(path, QColor::fromRgba(shell_colors::surface));
  painter.setPen(QPen(QColor::fromRgba(shell_colors::border), 1));
  painter.drawPath(path);
  if (selected_) {
    QPainterPath pill;
    pill.addRoundedRect(pillRect(), 24, 24);
    painter.fillPath(pill, QColor::fromRgba(shell_colors::brand));
  }
}

// ---- rail --------------------------------------------------------------------------------------

NavRailMenuButton::NavRailMenuButton(QWidget* parent) : PressableInkTile(parent) {
  setObjectName(QStringLiteral("nav-rail-menu-button"));
  setFixedSize(44, 44);
  setMouseCursor(Qt::PointingHandCursor);
  auto* mark = new BrandMark(20, false, this);
  // Lets a press on the mark fall through to the button beneath; the mark would otherwise be the
  // widget under the pointer.
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Centred by numbers: 12 + 20 + 12 makes the button's 44.
  mark->setGeometry(12, 12, 20, 20);
}

void NavRailMenuButton::setTexts(const AppLocalizations& l10n, bool menuOpen) {
  menuOpen_ = menuOpen;
  const QString label = l10n.text(openNavigationMenuText);
  setToolTip(label);
  setSemanticLabel(label);
  // The label stays the same in both states, so the open state reaches assistive tools through the
  // description.
  setAccessibleDescription(menuOpen ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
}

void NavRailMenuButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintNavItemSurface(painter, QRectF(rect()), states(), 12);
}

// The menu button and the account button stand outside the scroll area, so they stay in place when
// a low window makes the tabs scroll.
NavRail::NavRail(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("nav-rail"));
  setFixedWidth(railWidth);
  auto* layout = makeColumn(this);
  layout->addSpacing(26);
  menuButton_ = new NavRailMenuButton;
  menuButton_->setOnPressed([this] { Q_EMIT menuRequested(); });
  layout->addWidget(menuButton_, 0, Qt::AlignHCenter);
  layout->addSpacing(48);
  // The tabs 12 apart at the top of their scrolling list.
  auto* list = new QWidget;
  auto* listLayout = makeColumn(list);
  auto* tabsHolder = new QWidget;
  tabsLayout_ = makeColumn(tabsHolder, 12);
  tabsLayout_->setAlignment(Qt::AlignHCenter);
  listLayout->addWidget(tabsHolder);
  // The scroll area stretches its content to the viewport; this takes the spare height, so the
  // tabs stay together at the top.
  listLayout->addStretch(1);
  layout->addWidget(plainScrollArea(list), 1);
  accountButton_ = new PressableInkTile;
  accountButton_->setObjectName(QStringLiteral("nav-rail-account-button"));
  accountButton_->setFixedSize(44, 44);
  accountButton_->setMouseCursor(Qt::PointingHandCursor);
  accountAvatar_ = new InitialsAvatar(36, shell_colors::railAvatar, 12, 700, accountButton_);
  // The 36 wide avatar with 4 on either side fills the 44 wide button.
  accountAvatar_->move(4, 4);
  accountButton_->setOnPressed([this] { Q_EMIT accountRequested(); });
  layout->addWidget(accountButton_, 0, Qt::AlignHCenter);
  layout->addSpacing(10);
}

void NavRail::setModel(const ShellModel& model, const AppLocalizations& l10n, bool menuOpen) {
  menuButton_->setTexts(l10n, menuOpen);
  // Uses the model's own index, so a location outside the tabs leaves the rail with none selected.
  showItems(tabs_, tabsLayout_, this, model.tabs, l10n, model.selectedTab,
            [this](const QString& path) { Q_EMIT tabActivated(path); });
  const QString account = l10n.text(accountText);
  accountButton_->setToolTip(account);
  accountButton_->setSemanticLabel(account);
  accountAvatar_->setInitials(model.initials);
}

QList<NavRailTabButton*> NavRail::tabButtons() const { return visibleOf(tabs_); }

void NavRail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(shell_colors::surface));
  painter.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(shell_colors::border));
}

// ---- side menu ---------------------------------------------------------------------------------

namespace {

// The brand header: the mark in a square of the brand colour, then "corvel".
class SideMenuBrandHeader final : public QWidget {
 public:
  SideMenuBrandHeader() {
    setObjectName(QStringLiteral("side-menu-brand-header"));
    setFixedHeight(44);
    auto* mark = new BrandMark(16, true, this);
    // The square painted below starts at 6 and is 32 wide; 8 more on each side centres the 16 wide
    // mark in it.
    mark->setGeometry(6 + 8, 6 + 8, 16, 16);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(6, 6, 32, 32), 10, 10);
    painter.fillPath(square, QColor::fromRgba(shell_colors::brand));
    QFont font(QStringLiteral("BeVietnamPro"));
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(shell_colors::strong));
    painter.drawText(QRectF(48, 0, width() - 48, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("corvel"));
  }
};

class SurfaceTile final : public PressableInkTile {
 public:
  explicit SurfaceTile(qreal radius) : radius_(radius) { setMouseCursor(Qt::PointingHandCursor); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintNavItemSurface(painter, QRectF(rect()), states(), radius_);
  }

 private:
  qreal radius_;
};

// One line that ends in "…" when it does not fit.
ElidedLabel* oneLine(int pixelSize, int weight, QRgb color) {
  auto* label = new ElidedLabel;
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  label->setFont(font);
  label->setColor(QColor::fromRgba(color));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The ignored width hint lets the layout make the label narrower than its text, so a long name
  // is cut instead of pushing the avatar or the logout button aside.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

SideMenuAccount::SideMenuAccount(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("side-menu-account"));
  setFixedHeight(56);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(0);

  accountButton_ = new SurfaceTile(12);
  accountButton_->setObjectName(QStringLiteral("side-menu-account-button"));
  auto* inner = new QHBoxLayout(accountButton_);
  inner->setContentsMargins(4, 4, 4, 4);
  inner->setSpacing(10);
  avatar_ = new InitialsAvatar(32, shell_colors::hover, 11, 600);
  inner->addWidget(avatar_);
  auto* lines = makeColumn(nullptr, 2);
  name_ = oneLine(13, 600, shell_colors::strong);
  name_->setObjectName(QStringLiteral("side-menu-account-name"));
  position_ = oneLine(11, 400, shell_colors::muted);
  position_->setObjectName(QStringLiteral("side-menu-account-position"));
  // Equal stretches above and below keep the two lines centred in the row's height.
  lines->addStretch(1);
  lines->addWidget(name_);
  lines->addWidget(position_);
  lines->addStretch(1);
  inner->addLayout(lines, 1);
  accountButton_->setOnPressed([this] { Q_EMIT accountRequested(); });
  row->addWidget(accountButton_, 1);

  logoutButton_ = new SurfaceTile(10);
  logoutButton_->setObjectName(QStringLiteral("side-menu-logout-button"));
  logoutButton_->setFixedSize(44, 44);
  auto* icon = new IconView(QStringLiteral("logout"), 20, QColor::fromRgba(shell_colors::text), logoutButton_);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  icon->move(44 - 4 - 20 + 4, 12);  // right-aligned in its padding, nudged 4 to the right
  logoutButton_->setOnPressed([this] { Q_EMIT logoutRequested(); });
  row->addWidget(logoutButton_, 0, Qt::AlignVCenter);
}

void SideMenuAccount::setModel(const ShellModel& model, const AppLocalizations& l10n) {
  accountButton_->setSemanticLabel(l10n.text(accountText));
  const QString logout = l10n.text(logoutText);
  logoutButton_->setToolTip(logout);
  logoutButton_->setSemanticLabel(logout);
  avatar_->setInitials(model.initials);
  name_->setText(model.accountName);
  position_->setText(model.accountPosition);
}

QString SideMenuAccount::nameText() const { return name_->text(); }
QString SideMenuAccount::positionText() const { return position_->text(); }

// Only the tabs, the divider and the work entries scroll; the brand header above and the account
// row below stay fixed.
SideMenu::SideMenu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("side-menu"));
  setFixedWidth(menuWidth);
  auto* layout = makeColumn(this, 0, 12);
  layout->addWidget(new SideMenuBrandHeader);
  layout->addSpacing(4);
  auto* list = new QWidget;
  auto* listLayout = makeColumn(list);
  auto* tabsHolder = new QWidget;
  tabsLayout_ = makeColumn(tabsHolder, 4);
  listLayout->addWidget(tabsHolder);
  // Holds the line together with the space around it, so hiding this one widget removes the whole
  // gap.
  divider_ = new QWidget;
  auto* dividerLayout = makeColumn(divider_);
  dividerLayout->addSpacing(4);
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setFrameShape(QFrame::NoFrame);
  // With no frame shape the line is just its filled background, so its colour has to come from the
  // window role of the palette set below.
  line->setAutoFillBackground(true);
  QPalette lineColors = line->palette();
  lineColors.setColor(QPalette::Window, QColor::fromRgba(shell_colors::menuBorder));
  line->setPalette(lineColors);
  dividerLayout->addWidget(line);
  dividerLayout->addSpacing(4);
  listLayout->addWidget(divider_);
  auto* workHolder = new QWidget;
  workLayout_ = makeColumn(workHolder, 4);
  listLayout->addWidget(workHolder);
  listLayout->addStretch(1);
  layout->addWidget(plainScrollArea(list), 1);
  layout->addSpacing(4);
  account_ = new SideMenuAccount;
  // Signals are passed straight on, so the shell connects to the side menu alone and need not know
  // the account row inside it.
  connect(account_, &SideMenuAccount::accountRequested, this, &SideMenu::accountRequested);
  connect(account_, &SideMenuAccount::logoutRequested, this, &SideMenu::logoutRequested);
  layout->addWidget(account_);
}

// Tabs and work entries keep separate pools and indexes but share one callback, so a press in
// either list leaves as the same signal. Each index counts from the start of its own list.
void SideMenu::setModel(const ShellModel& model, const AppLocalizations& l10n) {
  const auto activate = [this](const QString& path) { Q_EMIT entryActivated(path); };
  showItems(tabs_, tabsLayout_, this, model.tabs, l10n, model.selectedTab, activate);
  showItems(work_, workLayout_, this, model.workEntries, l10n, model.selectedWork, activate);
  // With no work entries allowed there is nothing to divide from the tabs.
  divider_->setVisible(!model.workEntries.isEmpty());
  account_->setModel(model, l10n);
}

QList<SideMenuTabItem*> SideMenu::tabItems() const { return visibleOf(tabs_); }
QList<SideMenuWorkItem*> SideMenu::workItems() const { return visibleOf(work_); }

void SideMenu::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(shell_colors::surface));
  // The border lies inside the menu's fixed width at its right edge, so the page beside it needs
  // no extra offset.
  painter.fillRect(QRectF(width() - 1.5, 0, 1.5, height()), QColor::fromRgba(shell_colors::menuBorder));
}

}  // namespace corvel
