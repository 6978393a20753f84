/*
 * Shows a page, its loader or its error as the current widget of a stacked layout. The page is
 * built once and kept, while the loader and error are made on demand and discarded by showOnly
 * when another view takes over. showState shows the loader or error itself but leaves the page to
 * its caller, who fills it and then calls showPage.
 */
#include "app/ui/states/page_state_stack.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/state_texts.h"

#include <QScrollArea>
#include <QStackedLayout>

namespace corvel {

PageStateStack::PageStateStack(ExtraRefresh extra, QWidget* parent, RefreshScope scope) : QWidget(parent) {
  setObjectName(QStringLiteral("page-state-stack"));
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("page-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  content_ = new QWidget;
  content_->setAutoFillBackground(false);
  scroll_->setWidget(content_);
  // The page enters the stack through its pull-to-refresh wrapper, so refresh_, not scroll_, is
  // the widget that showPage selects.
  refresh_ = new RefreshableScroll(scroll_, std::move(extra), this, scope);
  stack_->addWidget(refresh_);
}

// The pointers are cleared at once although deletion waits for the event loop; otherwise a quick
// return to the loader or error would reuse a view about to go. The wait also lets a Retry press
// finish inside the view that it removes.
void PageStateStack::showOnly(QWidget* view, Shown shown) {
  shown_ = shown;
  if (shown != Shown::loader && loader_) {
    loader_->deleteLater();
    loader_ = nullptr;
  }
  if (shown != Shown::error && error_) {
    error_->deleteLater();
    error_ = nullptr;
    errorMessage_.clear();
  }
  stack_->setCurrentWidget(view);
}

void PageStateStack::showLoader(int margin) {
  if (!loader_) {
    loader_ = new CenteredLoader(margin, this);
    loader_->setObjectName(QStringLiteral("page-loader"));
    stack_->addWidget(loader_);
  }
  showOnly(loader_, Shown::loader);
}

void PageStateStack::showError(const QString& message, std::function<void()> retry, const QString& retryLabel) {
  // With an unchanged message the view stays as built, along with its first retry and label; the
  // new arguments are not used.
  if (!error_ || message != errorMessage_) {
    if (error_) error_->deleteLater();
    error_ = new ErrorRetryView(message, std::move(retry), retryLabel, this);
    error_->setObjectName(QStringLiteral("page-error"));
    errorMessage_ = message;
    stack_->addWidget(error_);
  }
  showOnly(error_, Shown::error);
}

void PageStateStack::showPage() { showOnly(refresh_, Shown::page); }

bool PageStateStack::showState(Shown shown, const std::exception_ptr& error, std::function<void()> retry) {
  // True without switching views, so a loader or error stays up until the caller has filled the
  // page and called showPage.
  if (shown == Shown::page) return true;
  if (shown == Shown::loader) {
    showLoader(32);
  } else {
    const AppLocalizations& l10n = l10nOf(this);
    showError(errorMessage(error, l10n), std::move(retry), l10n.text(state_texts::retry));
  }
  return false;
}

}  // namespace corvel
