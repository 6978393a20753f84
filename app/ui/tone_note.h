#pragma once
// A short note in a rounded box tinted by a tone (toneTint), its text in that tone's text colour,
// wrapping.

#include "app/ui/chip_tone.h"

#include <QString>
#include <QWidget>

namespace corvel {

class PlainLabel;

class ToneNote final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int notePadding = 12;
  static constexpr qreal noteRadius = 12;

  ToneNote(ChipTone tone, const QString& text, QWidget* parent = nullptr);

  void setNote(ChipTone tone, const QString& text);
  ChipTone tone() const { return tone_; }
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ChipTone tone_;
  PlainLabel* label_;
};

}  // namespace corvel
