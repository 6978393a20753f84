#pragma once
// The small grey label over a group of fields in a menu editor.

#include "app/ui/plain_label.h"

namespace corvel {

class MenuSectionHeader final : public PlainLabel {
  Q_OBJECT
 public:
  explicit MenuSectionHeader(const QString& text, QWidget* parent = nullptr);
};

}  // namespace corvel
