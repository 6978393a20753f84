/*
 * Turns a phase that has no data into a widget. asyncStateViewFor picks the texts, ring and action
 * for the phase, and AsyncStateView lays them out once in its constructor. The returned view has
 * no parent, so the caller must take ownership. Nothing here updates a view once built: another
 * phase or text means building a new one.
 */
#include "app/ui/states/async_state_view.h"

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

namespace {
constexpr int loadingRingSize = 36;
}

AsyncStateView::AsyncStateView(Fields fields, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("async-state-view"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  // Content wins over the other fields, which are then ignored. Don't pass a leading view with it,
  // as that would get no parent here.
  if (fields.content) {
    outer->addWidget(fields.content);
    return;
  }
  outer->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addStretch(1);
  if (fields.leading) {
    row->addWidget(fields.leading, 0, Qt::AlignVCenter);
    row->addSpacing(8);
  }
  auto* message = new PlainLabel(fields.message.value_or(QString()), this);
  message->setObjectName(QStringLiteral("async-state-message"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  message->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  row->addWidget(message, 0, Qt::AlignVCenter);
  row->addStretch(1);
  outer->addLayout(row);
  // An empty function counts as no action, so without onRetry the view has no button, whatever its
  // label.
  if (fields.action) {
    outer->addSpacing(10);
    auto* button = new SecondaryButton(fields.actionLabel, this);
    button->setObjectName(QStringLiteral("async-state-action"));
    button->setOnPressed(fields.action);
    outer->addWidget(button, 0, Qt::AlignHCenter);
  }
  outer->addStretch(1);
}

QWidget* asyncStateViewFor(AsyncPhase phase, const AsyncViewTexts& texts, std::exception_ptr error) {
  switch (phase) {
    case AsyncPhase::loading: {
      // The content is stretched over the padded area; the holder takes that stretch, and the ring
      // keeps its own size in the middle.
      auto* holder = new QWidget;
      auto* layout = new QVBoxLayout(holder);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* ring = new ProgressRing(loadingRingSize, 4.5);
      ring->setObjectName(QStringLiteral("async-state-ring"));
      ring->setColor(QColor::fromRgb(palette::accent));
      layout->addWidget(ring, 0, Qt::AlignCenter);
      return new AsyncStateView({.content = holder});
    }
    case AsyncPhase::retrying: {
      auto* ring = new ProgressRing(14, 2);
      ring->setObjectName(QStringLiteral("async-state-ring"));
      // Designated initialisers must follow the order of declaration in Fields. The skipped
      // content stays null, which selects the message row.
      return new AsyncStateView({.message = texts.retryingMessage,
                                 .actionLabel = texts.retryLabel,
                                 .leading = ring,
                                 .action = texts.onRetry});
    }
    case AsyncPhase::failed: {
      QString text = texts.errorText;
      // Both checks are needed: calling an empty std::function throws, and without an error there
      // is nothing to map. A result of none keeps errorText, but a present empty string replaces
      // it.
      if (texts.errorTextFor && error) {
        if (std::optional<QString> mapped = texts.errorTextFor(error)) text = *mapped;
      }
      return new AsyncStateView({.message = text, .actionLabel = texts.retryLabel, .action = texts.onRetry});
    }
    // asyncView handles data itself and doesn't come here with it; a direct call gets a view with
    // a blank message and no button.
    case AsyncPhase::data: break;
  }
  return new AsyncStateView({});
}

}  // namespace corvel
