/*
 * Builds two kinds of modal dialog and lets a coroutine wait until they close. Each show function
 * hands openAppDialog a builder that receives the route and returns the dialog for it, then awaits
 * that route. The buttons dismiss the route, which they hold through a QPointer. ResultDialog
 * picks its mark, texts and buttons once, in its constructor, while the error dialog is a plain
 * AppDialog put together inside its builder.
 */
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/centred_label.h"
#include "app/ui/column.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/motion/animated_check_mark.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvel {

namespace {

// Shared by both marks, so success and failure take the same room above the title.
constexpr int markSize = 64;
constexpr int buttonHeight = 44;

// The failure mark: a 64 px circle of the error colour at 12% holding the amber warning icon.
class FailureMark final : public QWidget {
 public:
  explicit FailureMark(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("result-dialog-failure-mark"));
    setFixedSize(markSize, markSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(palette::danger, 0.12));
    p.drawEllipse(QRectF(rect()));
    paintIcon(p, QRectF(rect()), u"warning_amber", QColor::fromRgb(palette::danger), 34);
  }
};

}  // namespace

// There are three button sets: success gets Continue, failure without a retry gets Close, and
// failure with one gets Close and Try again. A retry passed along with success is ignored, because
// that branch returns before looking at it.
ResultDialog::ResultDialog(ModalRoute* route, bool success, std::optional<QString> message, std::function<void()> retry,
                           QWidget* parent)
    : AppDialog(parent), success_(success) {
  setObjectName(QStringLiteral("result-dialog"));
  setConstraints(maxWidth);
  // Replaces the parent given to the base class, and must come before l10nOf(route) and the texts
  // built from it.
  setParent(route);  // texts come from the window's language
  const AppLocalizations& l = l10nOf(route);

  auto* content = new QWidget;
  auto* column = makeColumn(content);
  if (success) {
    auto* mark = new AnimatedCheckMark(markSize, QColor::fromRgb(palette::success), 4);
    mark->setObjectName(QStringLiteral("result-dialog-check"));
    column->addWidget(mark, 0, Qt::AlignHCenter);
  } else {
    column->addWidget(new FailureMark, 0, Qt::AlignHCenter);
  }
  column->addSpacing(16);
  auto* title = centredLabel(l.text(success ? dialog_texts::success : dialog_texts::failure), appFont(19, 800),
                             palette::text, content);
  title->setObjectName(QStringLiteral("result-dialog-title"));
  column->addWidget(title);
  column->addSpacing(8);
  // Only a missing message falls back to the default text. A message that is present but empty is
  // shown as it is, leaving the line blank.
  const QString shown =
      message ? *message : l.text(success ? dialog_texts::successDefault : dialog_texts::failureDefault);
  auto* text = centredLabel(shown, appFont(14, 500), palette::mutedText, content);
  text->setObjectName(QStringLiteral("result-dialog-message"));
  column->addWidget(text);
  setContent(content);

  // The callbacks below can outlive the route. The QPointer turns null when the route is deleted,
  // so a late press does nothing to it instead of using a dangling pointer.
  QPointer<ModalRoute> guard(route);
  if (success) {
    auto* next = new PrimaryButton(l.text(dialog_texts::continueLabel));
    next->setObjectName(QStringLiteral("result-dialog-continue"));
    next->setButtonHeight(buttonHeight);
    next->setHorizontalPadding(PrimaryButton::defaultPadding);
    next->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    next->setOnPressed([guard] {
      if (guard) guard->dismiss();
    });
    setActions({next});
    return;
  }
  auto* close = new SecondaryButton(l.text(dialog_texts::close));
  close->setObjectName(QStringLiteral("result-dialog-close"));
  close->setButtonHeight(buttonHeight);
  close->setHorizontalPadding(SecondaryButton::defaultPadding);
  close->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  close->setOnPressed([guard] {
    if (guard) guard->dismiss();
  });
  // An empty std::function tests false. Calling one would throw std::bad_function_call, so the
  // retry button exists only when there is something to run.
  if (!retry) {
    setActions({close});
    return;
  }
  auto* again = new PrimaryButton(l.text(dialog_texts::tryAgain));
  again->setObjectName(QStringLiteral("result-dialog-retry"));
  again->setButtonHeight(buttonHeight);
  again->setHorizontalPadding(PrimaryButton::defaultPadding);
  // The retry call stands outside the guard, so the action runs even when the route is already
  // gone.
  again->setOnPressed([guard, retry] {
    if (guard) guard->dismiss();
    retry();
  });
  setActions({close, again});
}

QCoro::Task<> showResultDialog(QWidget* context, bool success, std::optional<QString> message,
                               std::function<void()> retry) {
  // The builder captures the message and the retry action by value, so it does not depend on
  // references to this coroutine's parameters.
  ModalRoute* route = openAppDialog(
      context,
      [success, message, retry](ModalRoute* r) -> QWidget* { return new ResultDialog(r, success, message, retry); },
      true);
  // The awaited bool is dropped: the buttons dismiss without a value, and the caller learns only
  // that the dialog has closed.
  co_await awaitRouteValue<bool>(route);
}

// For example "Not saved" with "Disk full" gives "Not saved", an empty line, then "Disk full".
// Without details no trailing breaks are added.
QString errorDialogText(const QString& message, const QString& details) {
  if (details.isEmpty()) return message;
  return message + QStringLiteral("\n\n") + details;
}

// The strings are taken by value because a coroutine's reference parameters could dangle once it
// suspends. The view pointer is used only before the co_await.
QCoro::Task<> showErrorDialog(QWidget* view, QString message, QString details) {
  const QString text = errorDialogText(message, details);
  ModalRoute* route = openAppDialog(
      view,
      [text](ModalRoute* r) -> QWidget* {
        auto* dialog = new AppDialog(r);
        dialog->setObjectName(QStringLiteral("error-dialog"));
        dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
        auto* label = new PlainLabel(text);
        label->setObjectName(QStringLiteral("error-dialog-text"));
        label->setWordWrap(true);
        label->setFont(appFont(14, 500));
        dialog->setContent(label);
        auto* close = new PrimaryButton(l10nOf(r).text(dialog_texts::close));
        close->setObjectName(QStringLiteral("error-dialog-close"));
        close->setButtonHeight(44);
        close->setHorizontalPadding(PrimaryButton::defaultPadding);
        // Guards the route for the same reason as in ResultDialog: the button may be pressed after
        // the route is deleted.
        QPointer<ModalRoute> guard(r);
        close->setOnPressed([guard] {
          if (guard) guard->dismiss();
        });
        dialog->setActions({close});
        return dialog;
      },
      false);
  co_await awaitRouteValue<bool>(route);
}

}  // namespace corvel
