#pragma once
// The banners above the shell's page that the notification services own.

#include "app/services/system_status.h"
#include "platform/reactive/consumer.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

namespace corvel {

class IconView;
class PlainLabel;
class TextLinkButton;

// A rounded card tinted in its colour: a white icon on a circle of the colour, the title, the
// body, an optional link below them and an optional close button at the right end. The title and
// the body keep the card's key with "-tieu-de" and "-noi-dung". Texts are shown as plain text.
class NoticeCard final : public QWidget {
  Q_OBJECT
 public:
  explicit NoticeCard(const QString& key, QWidget* parent = nullptr);

  void setStyle(QColor color, QColor textColor, const QString& icon);
  void setTexts(const QString& title, const QString& body);
  // No link text: no link.
  void setLink(const QString& text);
  // No tooltip: no close button.
  void setCloseTooltip(const QString& tooltip);

 Q_SIGNALS:
  void linkClicked();
  void closeClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QString icon_;
  IconView* iconView_;
  PlainLabel* title_;
  PlainLabel* body_;
  TextLinkButton* link_;
  QToolButton* close_;
};

// Above every page of the home shell: while new orders are paused system-wide a red card that
// cannot be hidden, then the most important visible system notice with its link and close
// button. It takes no space when there is neither.
class SystemNoticeBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit SystemNoticeBanner(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();

  QWidget* column_;
  NoticeCard* pausedCard_;
  QWidget* noticeHolder_;
  NoticeCard* noticeCard_;
  std::optional<SystemNotice> shown_;  // the notice of the notice card
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

// While the user has turned the app's notifications off: a warning line with a button that opens
// the system's settings page of the app. It asks whether notifications are on when it is created
// and whenever the app comes back to the front; it shows only when the answer is exactly "off"
// (an error counts as no answer) and takes no space otherwise.
class NotificationsOffBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit NotificationsOffBanner(QWidget* parent = nullptr);

  // The last answer: none until one came.
  std::optional<bool> lastAnswer() const { return answer_; }
  void setAnswer(std::optional<bool> answer);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ask();
  void updateView();

  PlainLabel* text_;
  TextLinkButton* turnOn_;
  std::optional<bool> answer_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
