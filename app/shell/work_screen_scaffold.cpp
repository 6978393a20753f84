/*
 * Frames a work screen: a header with back button, title, connection dot, store toggle and the
 * caller's actions, then the banner for failed permissions, then the body. The constructor builds
 * the parts once, and updateView sets what depends on providers, router, language or form factor.
 * It therefore runs last in the constructor, when all the parts it touches exist, and again on
 * showing and on a change of language.
 */
#include "app/shell/work_screen_scaffold.h"

#include "app/auth/permissions_failed_banner.h"
#include "app/auth/session_state.h"
#include "app/services/store_events.h"
#include "app/shell/accepting_orders.h"
#include "app/shell/shell_texts.h"
#include "app/shell/store_open_toggle.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/motion/pulse_fade.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace corvel {
namespace {

// These colours carry no alpha byte; QColor::fromRgb ignores alpha and makes them opaque, which
// fromRgba would not.
constexpr QRgb scaffoldTitleColor = 0x0F172A;
constexpr QRgb scaffoldDotConnected = 0x16A34A;
constexpr QRgb scaffoldDotElse = 0xE25C4A;
constexpr int scaffoldBackIconSize = 18;
constexpr int scaffoldDotPaddingMobile = 2;
constexpr int scaffoldDotPadding = 6;

class ConnectionDot final : public QWidget {
 public:
  ConnectionDot() {
    setObjectName(QStringLiteral("live-connection-dot"));
    setFixedSize(WorkScreenScaffold::dotSize, WorkScreenScaffold::dotSize);
  }
  void setConnected(bool connected) {
    if (connected == connected_) return;
    connected_ = connected;
    update();
  }
  bool connected() const { return connected_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(connected_ ? scaffoldDotConnected : scaffoldDotElse));
    const int size = WorkScreenScaffold::dotSize;
    // updateView makes the widget wider than the dot to get padding at the sides; centring keeps
    // the circle at dotSize within it.
    painter.drawEllipse(QRect((width() - size) / 2, (height() - size) / 2, size, size));
  }

 private:
  bool connected_ = false;
};

}  // namespace

WorkScreenScaffold::WorkScreenScaffold(const QString& title, QWidget* body, const QList<QWidget*>& actions,
                                       QWidget* parent)
    : QWidget(parent), body_(body) {
  // The children watch providers from their construction on: each is made inside this view.
  setObjectName(QStringLiteral("work-screen-scaffold"));
  auto* header = new QWidget(this);
  back_ = new QToolButton(header);
  title_ = new QLabel(title, header);
  dot_ = new ConnectionDot;
  // The dot watches nothing itself, so unlike the toggle it can get its parent after it is made.
  dot_->setParent(header);
  toggle_ = new StoreOpenToggle(header);
  bodyBox_ = new QWidget(this);
  header->setObjectName(QStringLiteral("work-screen-header"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(0);
  back_->setObjectName(QStringLiteral("work-screen-back"));
  back_->setAutoRaise(true);
  back_->setIcon(iconOf(u"arrow_back", scaffoldBackIconSize, QColor::fromRgb(scaffoldTitleColor)));
  back_->setIconSize(QSize(scaffoldBackIconSize, scaffoldBackIconSize));
  connect(back_, &QToolButton::clicked, this, [this] {
    // Looked up on the click, so the router need not be there at construction; without one the
    // click does nothing.
    if (platform::Router* router = platform::Router::of(this)) router->pop();
  });
  row->addWidget(back_);
  row->addSpacing(4);
  title_->setObjectName(QStringLiteral("work-screen-title"));
  // Keeps a title that looks like markup from being rendered as rich text.
  title_->setTextFormat(Qt::PlainText);
  QFont titleFont = title_->font();
  titleFont.setPixelSize(20);
  titleFont.setWeight(QFont::Bold);
  title_->setFont(titleFont);
  QPalette titlePalette = title_->palette();
  titlePalette.setColor(QPalette::WindowText, QColor::fromRgb(scaffoldTitleColor));
  title_->setPalette(titlePalette);
  // The title takes the spare width, which pushes the dot, the toggle and the actions to the right
  // edge.
  row->addWidget(title_, 1);
  row->addWidget(dot_, 0, Qt::AlignVCenter);
  row->addWidget(toggle_, 0, Qt::AlignVCenter);
  for (QWidget* action : actions) row->addWidget(action, 0, Qt::AlignVCenter);

  pulse_ = new PulseFade(header, {}, std::chrono::milliseconds(pulseDelayMs), this);
  pulse_->setObjectName(QStringLiteral("work-screen-pulse"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // pulse_ was made from the header and goes into the column in its place.
  column->addWidget(pulse_);
  column->addWidget(new PermissionsFailedBanner(this));
  auto* bodyColumn = new QVBoxLayout(bodyBox_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyBox_->setObjectName(QStringLiteral("work-screen-body"));
  // A null body leaves the box empty, yet it still takes the height below the header.
  if (body_) bodyColumn->addWidget(body_);
  column->addWidget(bodyBox_, 1);
  updateView();
}

void WorkScreenScaffold::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void WorkScreenScaffold::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Whether the router can pop and which form factor applies are not watched, so both are looked
  // at again on each showing.
  updateView();
}

void WorkScreenScaffold::updateView() {
  const bool connected = consumer_.watch(storeSocketStateProvider) == WsConnectionState::connected;
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const int closings = consumer_.watch(storeClosedCountProvider);
  // The cast holds because the constructor puts a ConnectionDot into dot_.
  static_cast<ConnectionDot*>(dot_)->setConnected(connected);
  const int padding = isMobile(this) ? scaffoldDotPaddingMobile : scaffoldDotPadding;
  // A padding of 6 makes the widget dotSize + 12 wide, with the circle starting at x = 6; on
  // mobile the padding is 2 and the widget dotSize + 4 wide.
  dot_->setFixedWidth(dotSize + 2 * padding);
  toggle_->setVisible(permissions.contains(QStringLiteral("store.open_close")));
  const platform::Router* router = platform::Router::of(this);
  // Hidden both without a router and on a first page, where there is nothing to go back to.
  back_->setVisible(router && router->canPop());
  back_->setToolTip(l10nOf(this).text(shell_texts::back));
  back_->setAccessibleName(back_->toolTip());
  pulse_->setTrigger(closings);
  // The inset goes on the box and not on the body, so the caller's widget keeps its own margins;
  // off mobile it returns to 0.
  bodyBox_->setContentsMargins(0, 0, 0, isMobile(this) ? bottomBarInset(this) : 0);
}

}  // namespace corvel
