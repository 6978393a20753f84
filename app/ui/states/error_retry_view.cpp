/*
 * Lays out a failure as one scrollable column: a danger-toned icon, the wrapped message and, when
 * there is an action, a button that runs it. Everything is built once in the constructor, so a
 * different message or action needs a new view.
 */
#include "app/ui/states/error_retry_view.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/state_texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

ErrorRetryView::ErrorRetryView(const QString& message, std::function<void()> action, std::optional<QString> actionLabel,
                               QWidget* parent)
    : QScrollArea(parent) {
  setObjectName(QStringLiteral("error-retry-view"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget;
  auto* column = makeColumn(list);
  column->addSpacing(100);
  auto* icon = new IconView(QStringLiteral("error_outline"), 32, QColor::fromRgb(palette::danger), list);
  icon->setObjectName(QStringLiteral("error-retry-icon"));
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addSpacing(12);
  auto* text = new PlainLabel(message, list);
  text->setObjectName(QStringLiteral("error-retry-message"));
  text->setWordWrap(true);
  text->setColor(QColor::fromRgb(palette::mutedText));
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  // An empty function means no button, and then neither the gap nor the label text is needed.
  if (action) {
    column->addSpacing(12);
    // The default text is looked up from this widget, whose parent is already set by the base
    // constructor; a given label skips the lookup.
    const QString label = actionLabel ? *actionLabel : l10nOf(this).text(state_texts::retry);
    auto* button = new SecondaryButton(label, list);
    button->setObjectName(QStringLiteral("error-retry-action"));
    button->setButtonHeight(44);
    button->setHorizontalPadding(16);
    button->setOnPressed(std::move(action));
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
  // The scroll area takes ownership of the list here, once its layout is filled.
  setWidget(list);
}

}  // namespace corvel
