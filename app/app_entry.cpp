/*
 * Answers appMain with an app that shows one text label, whatever the launch data says.
 */
#include "app/app_entry.h"

#include <QLabel>
#include <QPointer>

namespace corvel {
namespace {

class PlaceholderApp final : public RunningApp {
 public:
  PlaceholderApp() : root_(new QLabel(QStringLiteral("Corvel Staff"))) {
    root_->setObjectName(QStringLiteral("app-root"));
  }
  // QPointer turns null once a Qt parent has deleted the label, which makes this delete a no-op
  // then.
  ~PlaceholderApp() override { delete root_.data(); }
  QWidget* rootView() const override { return root_; }

 private:
  QPointer<QLabel> root_;
};

}  // namespace

QCoro::Task<std::unique_ptr<RunningApp>> appMain(AppLaunch launch) {
  Q_UNUSED(launch);
  co_return std::make_unique<PlaceholderApp>();
}

}  // namespace corvel
