#pragma once
// The information bar: a tinted strip with a severity icon, a bold title, a message and an
// optional close button. The toast, the sign-in screens' message bars and the permission banner
// are built from it.
//
// Layouts: the wide one puts title and message on one line and lets the message wrap after the
// title; the short one (toasts) keeps the bar as narrow as its content allows. Texts are plain
// text, never rich text.

#include "app/core/enums/enum_text.h"

#include <QColor>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QHBoxLayout;

namespace corvel {

class IconView;

// The order is fixed: the program relies on the values' positions.
enum class InfoBarSeverity { info, success, warning, error };

template <>
struct EnumText<InfoBarSeverity> {
  static constexpr std::string_view name = "InfoBarSeverity";
  static constexpr auto values = std::to_array<std::string_view>({"info", "success", "warning", "error"});
  static constexpr InfoBarSeverity last = InfoBarSeverity::error;
};

// The bar's colour set: each severity's tones, indexed by the severity; the texts are in
// palette::text whatever the severity.
struct InfoBarTones {
  QRgb fill;
  QRgb border;
  QRgb icon;
};
inline constexpr std::array<InfoBarTones, 4> infoBarTones{{
    {0xFFF6F6F6, 0xFFE5E5E5, 0xFF005FB8},  // info
    {0xFFDFF6DD, 0xFFC6E9C3, 0xFF0F7B0F},  // success
    {0xFFFFF4CE, 0xFFF5E19C, 0xFF9D5D00},  // warning
    {0xFFFDE7E9, 0xFFF4C7CB, 0xFFC42B1C},  // error
}};
static_assert(infoBarTones.size() == EnumText<InfoBarSeverity>::values.size());

struct InfoBarColors {
  QColor fill;
  QColor border;
  QColor icon;
  QColor text;
};
InfoBarColors infoBarColors(InfoBarSeverity severity);
// The icon font name of a severity's icon.
QString infoBarIconName(InfoBarSeverity severity);

class InfoBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 8;
  static constexpr int iconSize = 18;

  explicit InfoBar(InfoBarSeverity severity = InfoBarSeverity::info, QWidget* parent = nullptr);

  InfoBarSeverity severity() const { return severity_; }
  void setSeverity(InfoBarSeverity severity);

  // Empty hides the title.
  void setTitle(const QString& title);
  QString title() const;
  // Empty hides the message.
  void setMessage(const QString& message);
  QString message() const;

  void setIconVisible(bool visible);
  bool isIconVisible() const { return iconVisible_; }

  // The short layout keeps the title and the message on one line without stretching.
  void setShortLayout(bool shortLayout);
  bool isShortLayout() const { return short_; }

  // A close button that runs `onClose` (none removes the button). The bar does not hide itself:
  // the owner decides what closing means.
  void setOnClose(std::function<void()> onClose);
  bool isClosable() const { return static_cast<bool>(onClose_); }

  QLabel* titleLabel() const { return title_; }
  QLabel* messageLabel() const { return message_; }
  QWidget* closeButton() const;

 Q_SIGNALS:
  void closeRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void restyle();

  InfoBarSeverity severity_;
  bool iconVisible_ = true;
  bool short_ = false;
  std::function<void()> onClose_;
  IconView* icon_;
  QLabel* title_;
  QLabel* message_;
  QWidget* close_;
};

}  // namespace corvel
