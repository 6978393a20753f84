#pragma once
// One consent line: the tick box taking the free width and, 4 px after it, the Read link (the word
// "Read" in bold accent, underlined while hovered, a tap target of at least 44 × 44, its accessible
// name the page it opens). The link stays usable while the box is disabled.

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class ConsentCheckbox;
class PressableInkTile;

struct ConsentRowOptions {
  QString boxKey;
  QString readKey;
  bool ticked = false;
  std::function<void(bool)> onChanged;
  std::function<void()> onRead;
};

class ConsentRow final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int linkGap = 4;
  static constexpr int linkMinSize = 44;

  explicit ConsentRow(ConsentRowOptions options, QWidget* parent = nullptr);

  // The agreement text, the link's word and its accessible name ("Read: Terms of service").
  void setTexts(const QString& agreement, const QString& read, const QString& readLabel);
  void setTicked(bool ticked);
  void setError(bool error);
  // The box only; the Read link keeps working.
  void setBoxEnabled(bool enabled);

  ConsentCheckbox* box() const { return box_; }
  PressableInkTile* readLink() const;

 private:
  class ReadLink;

  ConsentCheckbox* box_;
  ReadLink* read_;
};

}  // namespace corvel
