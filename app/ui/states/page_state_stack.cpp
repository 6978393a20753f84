#include "app/ui/states/page_state_stack.h"

#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/refreshable_scroll.h"

#include <QScrollArea>
#include <QStackedLayout>

namespace corvel {

PageStateStack::PageStateStack(ExtraRefresh extra, QWidget* parent) : QWidget(parent) {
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
  refresh_ = new RefreshableScroll(scroll_, std::move(extra), this);
  stack_->addWidget(refresh_);
}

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

}  // namespace corvel
