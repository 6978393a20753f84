/*
 * Lays out a consent box and its Read link side by side and passes the setters on to the box. The
 * two are siblings with separate callbacks, so pressing the link does not touch the tick. Neither
 * has a text until setTexts() is called.
 */
#include "app/auth/register/consent_row.h"

#include "app/auth/register/consent_checkbox.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"

#include <QHBoxLayout>

namespace corvel {

// The word "Read" as a link.
class ConsentRow::ReadLink final : public PressableInkTile {
 public:
  ReadLink(const QString& key, std::function<void()> onRead, QWidget* parent) : PressableInkTile(parent) {
    setObjectName(key);
    // The word alone may be smaller than the tap target: 30 px of text with 6 px on each side
    // makes 42, which is raised to 44.
    setMinimumSize(linkMinSize, linkMinSize);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(6, 0, 6, 0);
    word_ = new PlainLabel({}, appFont(14, 700), palette::accent, content);
    word_->setWordWrap(false);
    word_->setObjectName(QStringLiteral("consent-read-word"));
    // Lets presses on the word through to the tile that handles them.
    word_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(word_, 0, Qt::AlignCenter);
    setContent(content);
    setMouseCursor(Qt::PointingHandCursor);
    setOnPressed(std::move(onRead));
  }

  void setTexts(const QString& word, const QString& label) {
    word_->setText(word);
    setSemanticLabel(label);
  }
  QString word() const { return word_->text(); }

 protected:
  void onStatesChanged(InteractionStates states) override {
    // Only the underline changes; size and weight are carried over from the current font.
    QFont font = word_->font();
    font.setUnderline(states.testFlag(InteractionState::hovered));
    word_->setFont(font);
    PressableInkTile::onStatesChanged(states);
  }

 private:
  PlainLabel* word_;
};

ConsentRow::ConsentRow(ConsentRowOptions options, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(linkGap);
  box_ = new ConsentCheckbox(options.ticked, {}, std::move(options.onChanged), options.boxKey, this);
  row->addWidget(box_, 1);
  // The parent is the row, not the box: Qt disables children along with their parent, and the link
  // has to outlive the box being disabled.
  read_ = new ReadLink(options.readKey, std::move(options.onRead), this);
  row->addWidget(read_, 0, Qt::AlignVCenter);
}

void ConsentRow::setTexts(const QString& agreement, const QString& read, const QString& readLabel) {
  box_->setLabel(agreement);
  read_->setTexts(read, readLabel);
}

// Defined here because ReadLink must be a complete type to convert to its base.
PressableInkTile* ConsentRow::readLink() const { return read_; }

void ConsentRow::setTicked(bool ticked) { box_->setValue(ticked); }

void ConsentRow::setError(bool error) { box_->setError(error); }

void ConsentRow::setBoxEnabled(bool enabled) { box_->setEnabled(enabled); }

}  // namespace corvel
