/*
 * Builds a small modal confirmation and suspends the calling coroutine until it is closed.
 * showPasswordSuccessDialog passes a builder that fills the route with the dialog, then awaits the
 * route's value; pressing OK dismisses the route, which ends that wait.
 */
#include "app/auth/password/password_success_dialog.h"

#include "app/auth/password/password_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"

#include <QHBoxLayout>
#include <QPointer>

namespace corvel {
namespace {

constexpr int successDialogMaxWidth = 380;
constexpr int successMarkSize = 28;
constexpr int successMarkGap = 12;

QWidget* buildPasswordSuccessDialog(ModalRoute* route, const QString& message) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("password-success-dialog"));
  dialog->setConstraints(successDialogMaxWidth);
  auto* content = new QWidget(dialog);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(successMarkGap);
  auto* mark = new IconView(QStringLiteral("check_circle"), successMarkSize, QColor::fromRgb(palette::accent), content);
  mark->setObjectName(QStringLiteral("password-success-mark"));
  // Top alignment keeps the mark beside the first line when the message takes several.
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* text = new PlainLabel(message, appFont(15, 500), palette::text, content);
  text->setObjectName(QStringLiteral("password-success-message"));
  row->addWidget(text, 1);
  dialog->setContent(content);

  auto* ok = new PrimaryButton(l10nOf(route).text(password_texts::ok));
  ok->setObjectName(QStringLiteral("password-success-ok"));
  ok->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The callback holds the route weakly: once the route is destroyed the guard reads null and a
  // late press does nothing.
  QPointer<ModalRoute> guard(route);
  ok->setOnPressed([guard] {
    if (guard) guard->dismiss();
  });
  dialog->setActions({ok});
  return dialog;
}

}  // namespace

QCoro::Task<> showPasswordSuccessDialog(QWidget* context, QString message) {
  // The message is captured by value, so the builder owns its text and does not refer to the
  // coroutine's parameter.
  ModalBuilder builder = [message](ModalRoute* route) { return buildPasswordSuccessDialog(route, message); };
  ModalRoute* route = openAppDialog(context, builder, false);
  QCoro::Task<std::optional<bool>> closed = awaitRouteValue<bool>(route);
  (void)co_await std::move(closed);
}

}  // namespace corvel
