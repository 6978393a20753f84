#pragma once
// The rows of a settings page: SettingsItem is what a row shows, SettingsTile draws one row and
// SettingsGroup a titled card of rows with dividers between them.

#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

// The tones of settings rows and their card.
struct SettingsTileColors {
  QRgb iconBadge = 0xFFE3F0EA;  // behind the icon of a row
  QRgb icon = palette::accentStrong;
  QRgb title = 0xFF0F211D;
  QRgb muted = 0xFF5D6C6A;       // the group title and the chevron
  QRgb line = palette::divider;  // the card's border and the dividers
  QRgb card = palette::surface;
  QRgb hover = palette::surfaceMuted;
  QRgb danger = palette::danger;          // the badge of a destructive row, at 10%
  QRgb dangerText = palette::dangerText;  // its icon and title
};
inline constexpr SettingsTileColors settingsTileColors{};

struct SettingsItem {
  QString icon = {};
  QString title = {};
  std::function<void()> onTap = {};  // none: the row does nothing
  bool dot = false;
  bool destructive = false;
  int count = 0;  // 0 = none
};

class SettingsTile : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 20;

  SettingsTile(SettingsItem item, bool isFirst, bool isLast, QWidget* parent = nullptr);

  const SettingsItem& item() const { return item_; }
  bool isFirst() const { return first_; }
  bool isLast() const { return last_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SettingsItem item_;
  bool first_;
  bool last_;
};

class SettingsGroup : public QWidget {
  Q_OBJECT
 public:
  SettingsGroup(const QString& title, const QList<SettingsItem>& items, QWidget* parent = nullptr);

  QList<SettingsTile*> tiles() const { return tiles_; }
  // The dividers between the tiles (one fewer than the tiles).
  int dividerCount() const { return dividers_; }

 private:
  QList<SettingsTile*> tiles_;
  int dividers_ = 0;
};

}  // namespace corvel
