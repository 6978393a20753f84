/*
 * Builds a pressable row of icon, label and chevron, all in one colour chosen at construction. The
 * base tile handles the pressing, while this class adds the contents and underlines the label on
 * hover. The label is kept as a member because its text and font change later.
 */
#include "app/features/account/consent_link_row.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>

namespace corvel {
namespace {

constexpr int linkIconGap = 10;
constexpr int linkChevronSize = 16;

}  // namespace

ConsentLinkRow::ConsentLinkRow(const QString& icon, const QString& label, std::function<void()> action,
                               bool destructive, const QString& key, QWidget* parent)
    : PressableInkTile(parent), destructive_(destructive) {
  setObjectName(key);
  setMinimumHeight(minHeight);
  const QRgb colour = destructive ? palette::dangerText : palette::accent;
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(0);
  row->addWidget(new IconView(icon, iconSize, QColor::fromRgb(colour), content), 0, Qt::AlignVCenter);
  row->addSpacing(linkIconGap);
  label_ = new PlainLabel(label, appFont(14, 700), colour, content);
  label_->setWordWrap(true);
  // The stretch of 1 gives the label all the spare width, which pushes the chevron to the right
  // edge and leaves long text room to wrap.
  row->addWidget(label_, 1, Qt::AlignVCenter);
  row->addWidget(new IconView(QStringLiteral("chevron_right"), linkChevronSize, QColor::fromRgb(colour), content), 0,
                 Qt::AlignVCenter);
  // Makes the icons and the label let mouse events through, so a press on them reaches the tile
  // beneath. It has to run after the last child is added, as later ones would be missed.
  for (QWidget* child : content->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  setContent(content);
  setSemanticLabel(label);
  setMouseCursor(Qt::PointingHandCursor);
  setOnPressed(std::move(action));
}

// The visible text and the semantic label are set together; changing only one would let what is
// read out differ from what is shown.
void ConsentLinkRow::setLabel(const QString& label) {
  label_->setText(label);
  setSemanticLabel(label);
}

QString ConsentLinkRow::label() const { return label_->text(); }

void ConsentLinkRow::onStatesChanged(InteractionStates states) {
  // Starting from the label's current font keeps its size and weight. The underline is set from
  // the hover flag both ways, so it also disappears when the pointer leaves.
  QFont font = label_->font();
  font.setUnderline(states.testFlag(InteractionState::hovered));
  label_->setFont(font);
  // The base class must still receive the new states, since this override replaces its handler.
  PressableInkTile::onStatesChanged(states);
}

}  // namespace corvel
