#pragma once
// The pressable entries of the shell's navigation frames (bottom tab bar, rail, side menu), the
// attention dot they carry, and the colours they share. Every entry paints itself from its
// interaction states.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/tiles/attention_dot.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <chrono>
#include <optional>

class QVariantAnimation;

class QPainter;

namespace corvel {

// The navigation's colour set, on the palette's roles.
namespace shell_colors {
inline constexpr QRgb brand = palette::accentStrong;  // the selected entry, focus rings
inline constexpr QRgb muted = palette::chromeMutedText;
inline constexpr QRgb text = palette::chromeBodyText;
inline constexpr QRgb strong = palette::chromeText;
inline constexpr QRgb hover = palette::accentTint;
inline constexpr QRgb border = 0xFFE9EFED;  // the floating bar and the rail
inline constexpr QRgb menuBorder = palette::divider;
inline constexpr QRgb background = palette::canvas;
inline constexpr QRgb surface = palette::surface;   // the bar's frame, the ring around a dot
inline constexpr QRgb onBrand = palette::onAccent;  // text, icons and rings on the selected entry
inline constexpr QRgb shadow = 0x030F211C;          // the floating bar's shadow, one step of it
inline constexpr QRgb railAvatar = 0xFFDDEDE7;
}  // namespace shell_colors

inline constexpr TextPair attentionSuffixText{" — có việc cần xử lý", " — has pending work"};
inline constexpr TextPair openNavigationMenuText{"Mở menu điều hướng", "Open navigation menu"};
inline constexpr TextPair accountText{"Tài khoản", "Account"};
inline constexpr TextPair logoutText{"Đăng xuất", "Logout"};

// What one navigation entry shows.
struct NavItemData {
  QString path;
  QString icon;
  QString label;
  bool flagged = false;  // its section has pending work
};

// The common base: an entry of a navigation frame with its data and selected flag.
class NavItem : public PressableInkTile {
  Q_OBJECT
 public:
  explicit NavItem(QWidget* parent = nullptr);

  virtual void setData(const NavItemData& data, const AppLocalizations& l10n);
  const NavItemData& data() const { return data_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

 protected:
  // Called when the selected flag changes.
  virtual void onSelectedChanged() { update(); }
  // Hovered, pressed or focused.
  bool isHighlighted() const;
  bool isFocusShown() const;

 private:
  NavItemData data_;
  bool selected_ = false;
};

class BottomTabItem final : public NavItem {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds selectDuration{260};

  explicit BottomTabItem(QWidget* parent = nullptr);
  // How selected it looks, 0 to 1 (the colour and weight follow it).
  qreal selection() const { return t_; }

 protected:
  void onSelectedChanged() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal t_ = 0;
  QVariantAnimation* animation_;
};

class NavRailTabButton final : public NavItem {
  Q_OBJECT
 public:
  explicit NavRailTabButton(QWidget* parent = nullptr);
  void setData(const NavItemData& data, const AppLocalizations& l10n) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class SideMenuTabItem final : public NavItem {
  Q_OBJECT
 public:
  explicit SideMenuTabItem(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class SideMenuWorkItem final : public NavItem {
  Q_OBJECT
 public:
  explicit SideMenuWorkItem(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A round avatar with a person's initials.
class InitialsAvatar final : public QWidget {
  Q_OBJECT
 public:
  InitialsAvatar(int diameter, QRgb fill, int pixelSize, int weight, QWidget* parent = nullptr);
  void setInitials(const QString& initials);
  QString initials() const { return initials_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString initials_;
  QRgb fill_;
  int pixelSize_;
  int weight_;
};

// The brand fill when selected, the hover tint when highlighted, and the focus ring when shown.
void paintSelectableSurface(QPainter& painter, const QRectF& box, qreal radius, bool selected, bool highlighted,
                            bool focusShown);

// Paints the frame of a navigation surface: #E3F0EF while hovered or pressed and not focused, a
// 2 px #0B5C61 border while focused.
void paintNavItemSurface(QPainter& painter, const QRectF& rect, InteractionStates states, qreal radius);

}  // namespace corvel
