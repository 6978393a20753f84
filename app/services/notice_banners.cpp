/*
 * Builds the banners for system notices and for switched-off notifications, and keeps them in step
 * with their state. SystemNoticeBanner watches the system status, and its updateView recomputes
 * both cards on a status or language change; shown_ links the visible notice to the link and close
 * handlers. NotificationsOffBanner instead asks the notification service in a detached coroutine,
 * which hands the answer to setAnswer if the banner still exists. The free functions above the
 * classes turn a notice or a pause into colours, a title and body lines, and NoticeCard lays out
 * and paints the result.
 */
#include "app/services/notice_banners.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/services/local_notification_service.h"
#include "app/services/location_service.h"
#include "app/services/notification_texts.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/open_external_link.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/text_link_button.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr int iconSize = 18;
constexpr int textPixelSize = 13;
constexpr int cardTitlePixelSize = 14;
constexpr int cardRadius = 12;
constexpr int cardCircle = 20;
constexpr int desktopColumnWidth = 880;
constexpr int tabletColumnWidth = 720;

constexpr TextPair pausedTitle{"Hệ thống đang tạm ngưng nhận đơn mới", "New orders are paused system-wide"};
constexpr TextPair reopensAt{"Dự kiến mở lại lúc %1.", "Expected to reopen at %1."};
constexpr TextPair pausedFootnote{
    "Mọi kênh tạm chưa tạo được đơn mới. Thanh toán, bếp và gọi nhân viên vẫn chạy bình thường.",
    "No channel can create new orders right now. Payments, kitchen and staff calls keep working."};
constexpr TextPair happeningNow{"Đang diễn ra", "Happening now"};
constexpr TextPair upcoming{"Sắp diễn ra", "Upcoming"};
constexpr TextPair newFeature{"Tính năng mới", "New feature"};
constexpr TextPair termsAndPolicies{"Điều khoản & chính sách", "Terms & policies"};
constexpr TextPair tip{"Mẹo", "Tip"};
constexpr TextPair news{"Tin chung", "News"};
constexpr TextPair fromTime{"Từ %1", "From %1"};
constexpr TextPair toTime{" đến %1 (dự kiến)", " to %1 (expected)"};
constexpr TextPair moreNotices{"Còn %1 thông báo hệ thống khác sau thông báo này",
                               "%1 more system notices after this one"};
constexpr TextPair viewDetails{"Xem chi tiết", "View details"};
constexpr TextPair hideNoticeTip{"Ẩn thông báo", "Hide notice"};

// color tints the card and fills the icon's circle, textColor is for the title, the body and the
// close icon. The values are 0xAARRGGBB, but QColor::fromRgb ignores the alpha byte, so changing
// it has no effect.
struct NoticeStyle {
  QRgb color;
  QRgb textColor;
  const char* icon;
};

constexpr NoticeStyle pausedStyle{0xFFE25C4A, 0xFFB23325, "block"};

// The match is exact and case-sensitive; an unknown type gets the grey announcement style, so a
// new type from the server still shows.
NoticeStyle noticeStyle(const QString& type) {
  if (type == QLatin1String("BAO_TRI")) return {0xFFCA8A04, 0xFF936402, "settings"};
  if (type == QLatin1String("SU_CO")) return {0xFFE25C4A, 0xFFB23325, "error_outline"};
  if (type == QLatin1String("TINH_NANG_MOI")) return {0xFF067A82, 0xFF05767E, "star"};
  if (type == QLatin1String("CHINH_SACH")) return {0xFF2563EB, 0xFF2460E5, "book"};
  if (type == QLatin1String("MEO")) return {0xFF16A34A, 0xFF107D38, "note"};
  return {0xFF64748B, 0xFF5D6C82, "announcement"};
}

// Used for notices that are not urgent: noticeTitle labels urgent ones by whether they have
// started, so their types need no entry here.
TextPair noticeTypeLabel(const QString& type) {
  if (type == QLatin1String("TINH_NANG_MOI")) return newFeature;
  if (type == QLatin1String("CHINH_SACH")) return termsAndPolicies;
  if (type == QLatin1String("MEO")) return tip;
  return news;
}

QString localTimeText(const AppLocalizations& texts, const QDateTime& time) {
  return QLocale(texts.localeName()).toString(time.toLocalTime(), QStringLiteral("HH:mm dd/MM"));
}

// The footnote is added in every case, so the paused card's body is never empty. arg() is applied
// to the template alone, which leaves a "%1" inside the server's reason untouched.
QString pausedBody(const AppLocalizations& texts, const OrderingPause& pause) {
  QStringList lines;
  if (!pause.reason.isEmpty()) lines << pause.reason;
  if (pause.reopenAt) lines << texts.text(reopensAt).arg(localTimeText(texts, *pause.reopenAt));
  lines << texts.text(pausedFootnote);
  return lines.join(QLatin1Char('\n'));
}

// An urgent notice titled "X" reads "Happening now · X" once it has started and "Upcoming · X"
// before that.
QString noticeTitle(const AppLocalizations& texts, const SystemNotice& notice, const QDateTime& now) {
  const TextPair label =
      isUrgentNotice(notice) ? (hasStarted(notice, now) ? happeningNow : upcoming) : noticeTypeLabel(notice.type);
  return texts.text(label) + QStringLiteral(" · ") + notice.title;
}

// Each line is optional. An urgent notice with an expected end gives "From 22:00 05/03 to 23:30
// 05/03 (expected)"; without one the line stops after the start. With no line at all the result is
// empty and setTexts hides the body label.
QString noticeBody(const AppLocalizations& texts, const SystemNotice& notice, qsizetype more) {
  QStringList lines;
  if (const QString content = notice.content.trimmed(); !content.isEmpty()) lines << content;
  if (isUrgentNotice(notice)) {
    QString range = texts.text(fromTime).arg(localTimeText(texts, notice.startsAt));
    if (notice.expectedEnd) range += texts.text(toTime).arg(localTimeText(texts, *notice.expectedEnd));
    lines << range;
  }
  if (more > 0) lines << texts.text(moreNotices).arg(more);
  return lines.join(QLatin1Char('\n'));
}

// The parameters are by value because the coroutine can outlive the banner that started it: the
// shared_ptr keeps the service alive across the wait, and the QPointer turns null when the banner
// is destroyed.
QCoro::Task<> askNotificationsEnabled(std::shared_ptr<LocalNotificationService> notifications,
                                      QPointer<NotificationsOffBanner> banner) {
  std::optional<bool> answer;
  try {
    answer = co_await notifications->notificationsEnabled();
  } catch (...) {
    answer.reset();  // an error is no answer
  }
  if (banner) banner->setAnswer(answer);
}

}  // namespace

// The child widgets start without a parent; the layouts installed on the card adopt them, those in
// the nested column when addLayout joins it to the row.
NoticeCard::NoticeCard(const QString& key, QWidget* parent)
    : QWidget(parent),
      iconView_(new IconView(QString(), 14, Qt::white)),
      title_(new PlainLabel),
      body_(new PlainLabel),
      link_(new TextLinkButton),
      close_(new QToolButton) {
  setObjectName(key);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 8, 12);
  row->setSpacing(12);
  iconView_->setFixedSize(cardCircle, cardCircle);
  row->addWidget(iconView_, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(4);
  QFont titleFont = title_->font();
  titleFont.setPixelSize(cardTitlePixelSize);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->setWordWrap(true);
  title_->setObjectName(key + QStringLiteral("-tieu-de"));
  texts->addWidget(title_);
  QFont bodyFont = body_->font();
  bodyFont.setPixelSize(textPixelSize);
  body_->setFont(bodyFont);
  body_->setWordWrap(true);
  body_->setObjectName(key + QStringLiteral("-noi-dung"));
  texts->addWidget(body_);
  link_->setObjectName(key + QStringLiteral("-chi-tiet"));
  // An explicit hide, so showing the card does not reveal the link; it stays hidden until setLink
  // gets a text. The close button works the same way with setCloseTooltip.
  link_->hide();
  texts->addWidget(link_, 0, Qt::AlignLeft);
  row->addLayout(texts, 1);
  close_->setObjectName(key + QStringLiteral("-an"));
  close_->setAutoRaise(true);
  close_->setCursor(Qt::PointingHandCursor);
  close_->hide();
  row->addWidget(close_, 0, Qt::AlignTop);
  connect(link_, &QPushButton::clicked, this, &NoticeCard::linkClicked);
  connect(close_, &QToolButton::clicked, this, &NoticeCard::closeClicked);
}

void NoticeCard::setStyle(QColor color, QColor textColor, const QString& icon) {
  color_ = color;
  iconView_->setName(icon);
  title_->setColor(textColor);
  body_->setColor(textColor);
  close_->setIcon(iconOf(u"close", 18, textColor));
  // paintEvent reads color_, which no child widget reports as changed, so the card has to ask for
  // its own repaint.
  update();
}

void NoticeCard::setTexts(const QString& title, const QString& body) {
  title_->setText(title);
  body_->setText(body);
  body_->setVisible(!body.isEmpty());
}

void NoticeCard::setLink(const QString& text) {
  link_->setText(text);
  link_->setVisible(!text.isEmpty());
}

void NoticeCard::setCloseTooltip(const QString& tooltip) {
  close_->setToolTip(tooltip);
  // The button has an icon and no text, so the tooltip also serves as its name for screen readers.
  close_->setAccessibleName(tooltip);
  close_->setVisible(!tooltip.isEmpty());
}

void NoticeCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
  // White goes down first so that the translucent tint lies on an opaque card and does not let the
  // page's background through.
  painter.fillPath(card, Qt::white);
  painter.fillPath(card, withOpacity(color_, 0.10));
  painter.setBrush(color_);
  // The icon view is a direct child, so its geometry is already in card coordinates, and children
  // paint after their parent, which puts the icon on top of the circle.
  painter.drawEllipse(QRectF(iconView_->geometry()));
}

// noticeCard_ takes noticeHolder_ as its parent, so the holder must stay declared before the card:
// members are initialised in declaration order. consumer_ is built before this body runs, which
// lets updateView use it at the end.
SystemNoticeBanner::SystemNoticeBanner(QWidget* parent)
    : QWidget(parent),
      column_(new QWidget),
      pausedCard_(new NoticeCard(QStringLiteral("tam-ngung-nhan-don"))),
      noticeHolder_(new QWidget),
      noticeCard_(new NoticeCard(QStringLiteral("thong-bao-he-thong"), noticeHolder_)) {
  setObjectName(QStringLiteral("system-notice-banner"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 8);
  row->addStretch();
  // Only the column has a stretch factor, so it takes the full width up to its maximum and the
  // side spacers share the rest. At 1200 px with an 880 px column, 1168 px remain inside the
  // margins and 144 px fall on each side.
  row->addWidget(column_, 1);
  row->addStretch();
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(pausedCard_);
  auto* holder = new QVBoxLayout(noticeHolder_);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->addWidget(noticeCard_);
  column->addWidget(noticeHolder_);
  // The paused card is styled once here and never gets a link or a close tooltip, so both controls
  // stay hidden and the user cannot dismiss it.
  pausedCard_->setStyle(QColor::fromRgb(pausedStyle.color), QColor::fromRgb(pausedStyle.textColor),
                        QString::fromLatin1(pausedStyle.icon));
  connect(noticeCard_, &NoticeCard::linkClicked, this, [this] {
    if (shown_) openExternalLink(shown_->detailUrl);
  });
  connect(noticeCard_, &NoticeCard::closeClicked, this, [this] {
    if (shown_) consumer_.notifier(systemStatusProvider).hideNotice(*shown_);
  });
  updateView();
}

void SystemNoticeBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void SystemNoticeBanner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The cap is 880 px on the desktop and 720 px on a tablet; QWIDGETSIZE_MAX is Qt's value for no
  // limit.
  const int widest = pickByFormFactor<int>(this, desktopColumnWidth, QWIDGETSIZE_MAX, tabletColumnWidth);
  if (column_->maximumWidth() != widest) column_->setMaximumWidth(widest);
}

void SystemNoticeBanner::updateView() {
  const SystemStatus status = consumer_.watch(systemStatusProvider);
  // One instant serves the filter, the title and the body, so a notice cannot pass the filter at
  // one time and be labelled for another.
  const QDateTime now = serverNow(status);
  const QList<SystemNotice> visible = visibleNotices(status, now);
  const AppLocalizations& texts = l10nOf(this);
  pausedCard_->setVisible(status.orderingPause.has_value());
  if (status.orderingPause) pausedCard_->setTexts(texts.text(pausedTitle), pausedBody(texts, *status.orderingPause));
  noticeHolder_->setVisible(!visible.isEmpty());
  if (visible.isEmpty()) {
    // Cleared so that the link and close handlers have no old notice to act on.
    shown_.reset();
  } else {
    shown_ = visible.first();
    noticeHolder_->setObjectName(QStringLiteral("thong-bao-he-thong-") + shown_->id);
    const NoticeStyle style = noticeStyle(shown_->type);
    noticeCard_->setStyle(QColor::fromRgb(style.color), QColor::fromRgb(style.textColor),
                          QString::fromLatin1(style.icon));
    // Only the first notice is shown, and the rest are counted: three visible notices give "2 more
    // system notices after this one".
    noticeCard_->setTexts(noticeTitle(texts, *shown_, now), noticeBody(texts, *shown_, visible.size() - 1));
    noticeCard_->setLink(shown_->detailUrl.isEmpty() ? QString() : texts.text(viewDetails));
    noticeCard_->setCloseTooltip(texts.text(hideNoticeTip));
  }
  // Hiding the cards alone would leave the row's 8 px margins above the page, so the whole banner
  // is hidden when there is nothing to show.
  setVisible(status.orderingPause || !visible.isEmpty());
}

NotificationsOffBanner::NotificationsOffBanner(QWidget* parent)
    : QWidget(parent), text_(new PlainLabel), turnOn_(new TextLinkButton) {
  setObjectName(QStringLiteral("dai-thong-bao-dang-tat"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 6, 16, 6);
  row->setSpacing(8);
  row->addWidget(new IconView(QStringLiteral("warning"), iconSize, QColor::fromRgb(palette::warning)), 0,
                 Qt::AlignVCenter);
  QFont textFont = text_->font();
  textFont.setPixelSize(textPixelSize);
  text_->setFont(textFont);
  text_->setColor(QColor::fromRgb(palette::text));
  text_->setObjectName(QStringLiteral("dai-thong-bao-dang-tat-chu"));
  row->addWidget(text_, 1, Qt::AlignVCenter);
  turnOn_->setObjectName(QStringLiteral("dai-thong-bao-vung-cham-link"));
  row->addWidget(turnOn_, 0, Qt::AlignVCenter);
  connect(turnOn_, &QPushButton::clicked, this, [this] { (void)consumer_.read(locationServiceProvider)->openAppSettingsPage(); });
  // The setting is changed outside the app, so the return to the front is the moment to ask again.
  // The source is a child of the banner and goes with it.
  connect(new AppResumedSource(this), &AppResumedSource::resumed, this, &NotificationsOffBanner::ask);
  // No answer exists yet, so this hides the banner before ask() starts; a late answer then shows
  // it at most once.
  updateView();
  ask();
}

void NotificationsOffBanner::ask() {
  platform::spawn(
      askNotificationsEnabled(consumer_.read(localNotificationServiceProvider), QPointer<NotificationsOffBanner>(this)),
      QStringLiteral("[notification] "));
}

void NotificationsOffBanner::setAnswer(std::optional<bool> answer) {
  if (answer == answer_) return;
  answer_ = answer;
  updateView();
}

void NotificationsOffBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void NotificationsOffBanner::updateView() {
  // An empty optional does not equal false, so both "no answer" and true give false here. Testing
  // !answer_ instead would show the warning exactly when nothing is known.
  const bool off = answer_ == false;
  setVisible(off);
  // Texts are set only while the line shows; each change to "off" passes through here again and
  // picks up the current language.
  if (!off) return;
  const AppLocalizations& texts = l10nOf(this);
  text_->setText(texts.text(notification_texts::notificationsOff));
  turnOn_->setText(texts.text(notification_texts::turnOnNotifications));
}

}  // namespace corvel
