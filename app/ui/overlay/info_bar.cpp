/*
 * Lays out an icon, a column of two labels and a close button in one row, over a rounded
 * background that the bar paints itself. The severity drives the look: restyle() pushes its icon,
 * icon colour and text colour into the children, while paintEvent() looks up the fill and border
 * from severity_ on each paint. The labels and the close button start hidden and appear once they
 * are given a text or a callback. A press on the close button emits closeRequested first and then
 * runs the owner's callback.
 */
#include "app/ui/overlay/info_bar.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <stdexcept>

namespace corvel {

namespace {

constexpr TextPair closeText{"Đóng", "Close"};

// The close button: a 28 px square holding a 16 px cross, tinted while hovered or pressed.
class InfoBarCloseButton final : public PressableInkTile {
 public:
  explicit InfoBarCloseButton(QWidget* parent) : PressableInkTile(parent) {
    setFixedSize(28, 28);
    setMouseCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("info-bar-close"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const InteractionStates s = states();
    if (s & (InteractionState::hovered | InteractionState::pressed)) {
      p.setPen(Qt::NoPen);
      // Pressed wins when both states are set: 10% shade instead of the 6% for hovering alone.
      p.setBrush(withOpacity(palette::shade, s & InteractionState::pressed ? 0.10 : 0.06));
      p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    if (s & InteractionState::focused) {
      p.setPen(QPen(QColor::fromRgb(palette::text), 2));
      p.setBrush(Qt::NoBrush);
      // The 2 px pen is centred on the path, so an inset of 1 keeps the whole ring inside the
      // button.
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    paintIcon(p, QRectF(rect()), u"close", QColor::fromRgb(palette::text), 16);
  }
};

}  // namespace

InfoBarColors infoBarColors(InfoBarSeverity severity) {
  const auto index = static_cast<size_t>(severity);
  // A value outside the table falls back to the first entry, info; a negative one becomes a huge
  // size_t and ends there too.
  const InfoBarTones& tones = infoBarTones[index < infoBarTones.size() ? index : 0];
  return {QColor::fromRgb(tones.fill), QColor::fromRgb(tones.border), QColor::fromRgb(tones.icon),
          QColor::fromRgb(palette::text)};
}

QString infoBarIconName(InfoBarSeverity severity) {
  switch (severity) {
    case InfoBarSeverity::success: return QStringLiteral("check_circle");
    case InfoBarSeverity::warning: return QStringLiteral("warning");
    case InfoBarSeverity::error: return QStringLiteral("error");
    case InfoBarSeverity::info: break;
  }
  // Info and values outside the enum end here, matching the fallback of infoBarColors().
  return QStringLiteral("info");
}

InfoBar::InfoBar(InfoBarSeverity severity, QWidget* parent) : QWidget(parent), severity_(severity) {
  setAttribute(Qt::WA_StyledBackground, false);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 10, 8, 10);
  row->setSpacing(10);

  // The empty colour is only a placeholder: restyle() sets the real one at the end of the
  // constructor.
  icon_ = new IconView(infoBarIconName(severity), iconSize, QColor(), this);
  icon_->setObjectName(QStringLiteral("info-bar-icon"));
  row->addWidget(icon_, 0, Qt::AlignTop);

  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("info-bar-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(appFont(14, 700));
  title_->setWordWrap(true);
  // A hidden label takes no room in the layout, so a bar with only a message has no gap above it.
  title_->hide();

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("info-bar-message"));
  message_->setTextFormat(Qt::PlainText);
  message_->setFont(appFont(14, 500));
  message_->setWordWrap(true);
  message_->hide();

  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(2);
  texts->addWidget(title_);
  texts->addWidget(message_);
  // The stretch gives the texts the spare width, which keeps the close button at the right edge.
  row->addLayout(texts, 1);

  auto* close = new InfoBarCloseButton(this);
  close_ = close;
  close->setOnPressed([this] {
    Q_EMIT closeRequested();
    // Tested after the signal, so a directly connected slot that clears the callback also keeps it
    // from running.
    if (onClose_) {
      auto action = onClose_;  // the action may replace or clear onClose_
      action();
    }
  });
  close->hide();
  row->addWidget(close, 0, Qt::AlignTop);

  restyle();
}

QWidget* InfoBar::closeButton() const { return close_; }

void InfoBar::setSeverity(InfoBarSeverity severity) {
  if (severity_ == severity) return;
  severity_ = severity;
  restyle();
}

void InfoBar::setTitle(const QString& title) {
  title_->setText(title);
  title_->setVisible(!title.isEmpty());
}
QString InfoBar::title() const { return title_->text(); }

void InfoBar::setMessage(const QString& message) {
  message_->setText(message);
  message_->setVisible(!message.isEmpty());
}
QString InfoBar::message() const { return message_->text(); }

void InfoBar::setIconVisible(bool visible) {
  // Kept apart from the widget's own visibility, which would read false whenever the bar itself is
  // not shown.
  iconVisible_ = visible;
  icon_->setVisible(visible);
}

void InfoBar::setShortLayout(bool shortLayout) {
  short_ = shortLayout;
  // The short bar is as wide as its text (up to the width it is given) and does not stretch.
  setSizePolicy(shortLayout ? QSizePolicy::Maximum : QSizePolicy::Preferred, QSizePolicy::Preferred);
  updateGeometry();
}

void InfoBar::setOnClose(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  // Tests the member, because the parameter has been moved from; an empty function hides the
  // button.
  close_->setVisible(static_cast<bool>(onClose_));
  if (onClose_) {
    // The button's name is read out.
    const QString label = l10nOf(this).text(closeText);
    // The cast holds because close_ is set only in the constructor, to an InfoBarCloseButton.
    static_cast<PressableInkTile*>(close_)->setSemanticLabel(label);
    close_->setToolTip(label);
  }
}

void InfoBar::restyle() {
  const InfoBarColors colors = infoBarColors(severity_);
  icon_->setName(infoBarIconName(severity_));
  icon_->setColor(colors.icon);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, colors.text);
  title_->setPalette(pal);
  message_->setPalette(pal);
  // The fill and border are read only in paintEvent(), so a new severity needs a repaint.
  update();
}

void InfoBar::paintEvent(QPaintEvent*) {
  const InfoBarColors colors = infoBarColors(severity_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colors.border, 1));
  p.setBrush(colors.fill);
  // Half a pixel of inset puts the 1 px border on pixel centres, which keeps its straight edges
  // sharp.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

}  // namespace corvel
