/*
 * Runs the cancel dialog from opening to result. showCancelOrderSheet hands a builder to the
 * dialog host and awaits the value that the route is popped with. Inside the sheet, a tap on a
 * reason or an edit of the note changes the state and calls refresh, which derives the labels,
 * counter, warnings and enabled flags from pickedReason_, submitting_ and the note's text.
 * Submitting locks the controls while the caller's task runs, then either pops true or shows the
 * failure.
 */
#include "app/features/orders/cancel_order_sheet.h"

#include "app/core/errors/error_message.h"
#include "app/features/orders/cancel_order_texts.h"
#include "app/features/orders/cancel_reason_option.h"
#include "app/ui/app_text_field.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/pill_button.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <array>

namespace corvel {
namespace {

namespace texts = cancel_order_texts;

constexpr int sheetMaxWidth = 440;
constexpr int titleMaxLines = 4;
constexpr int rowGap = 8;
constexpr int sectionGap = 14;
constexpr int noteMinLines = 3;
constexpr int noteMaxLines = 5;

// Gives the order of the rows on screen; refresh also pairs options_[i] with allReasons[i], so the
// rows must be created in this same order.
constexpr std::array allReasons{OrderCancelReasonCode::outOfStock, OrderCancelReasonCode::customerRequest,
                                OrderCancelReasonCode::wrongOrder, OrderCancelReasonCode::storeClosed,
                                OrderCancelReasonCode::other};

QLabel* lineLabel(const QString& key, QRgb colour, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  // Plain text keeps markup characters in a caller's message from being rendered as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgb(colour));
  label->setPalette(colours);
  return label;
}

QWidget* titleRow(const QString& title, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(new IconView(QStringLiteral("warning_amber"), 24, QColor::fromRgb(palette::danger), row), 0,
                    Qt::AlignTop);
  auto* label = new QLabel(title, row);
  label->setObjectName(QStringLiteral("cancel-order-title"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(19);
  font.setWeight(QFont::Bold);
  label->setFont(font);
  // Measured after setFont, because the line height depends on the 19 pixel bold font.
  label->setMaximumHeight(label->fontMetrics().lineSpacing() * titleMaxLines);
  layout->addWidget(label, 1);
  return row;
}

}  // namespace

QString cancelReasonLabel(OrderCancelReasonCode code, const AppLocalizations& l10n) {
  switch (code) {
    case OrderCancelReasonCode::outOfStock: return l10n.text(texts::outOfStock);
    case OrderCancelReasonCode::customerRequest: return l10n.text(texts::customerRequest);
    case OrderCancelReasonCode::wrongOrder: return l10n.text(texts::wrongOrder);
    case OrderCancelReasonCode::storeClosed: return l10n.text(texts::storeClosed);
    // Other leaves the switch and shares the final return, which also covers a value that matches
    // no case.
    case OrderCancelReasonCode::other: break;
  }
  return l10n.text(texts::other);
}

// Compares against the same wire codes that are sent, so the two directions cannot drift apart;
// the match is exact and case-sensitive.
std::optional<OrderCancelReasonCode> cancelReasonFromCode(const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  for (const OrderCancelReasonCode reason : allReasons) {
    if (cancelReasonWireCode(reason) == code) return reason;
  }
  return std::nullopt;
}

CancelOrderSheet::CancelOrderSheet(ModalRoute* route, CancelOrderSubmit onSubmit, std::optional<QString> title,
                                   std::optional<QString> message, QWidget* parent)
    : AppDialog(parent), route_(route), onSubmit_(std::move(onSubmit)) {
  // The new sheet takes its language from the parent, or from the route when it is given no
  // parent.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("cancel-order-sheet"));
  setConstraints(sheetMaxWidth);
  setTitleWidget(titleRow(title.value_or(l10n.text(texts::title)), this));

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(rowGap);
  if (message) {
    QLabel* line = lineLabel(QStringLiteral("cancel-order-message"), palette::text, content);
    line->setText(*message);
    column->addWidget(line);
  }
  QLabel* hint = lineLabel(QStringLiteral("cancel-order-hint"), palette::mutedText, content);
  hint->setText(l10n.text(texts::hint));
  column->addWidget(hint);
  for (const OrderCancelReasonCode reason : allReasons) {
    auto* option = new CancelReasonOption(cancelReasonLabel(reason, l10n), content);
    option->setObjectName(QStringLiteral("cancel-reason-") + cancelReasonWireCode(reason));
    connect(option, &CancelReasonOption::tapped, this, [this, reason] { selectCancelReason(reason); });
    options_.push_back(option);
    column->addWidget(option);
  }
  // Tops up the normal row spacing: 8 from the layout plus 6 here makes the 14 between sections.
  column->addSpacing(sectionGap - rowGap);
  note_ = new AppTextField(content, {.maxLines = noteMaxLines, .minLines = noteMinLines});
  note_->setObjectName(QStringLiteral("cancel-order-note"));
  note_->setKeyboardType(KeyboardType::multiline);
  note_->setHint(l10n.text(texts::noteHint));
  connect(note_, &AppTextField::changed, this, [this] {
    // An edit clears the last failure, since that message was about the previous attempt.
    setError(std::nullopt);
    refresh();
  });
  column->addWidget(note_);
  counter_ = lineLabel(QStringLiteral("cancel-order-counter"), palette::mutedText, content);
  counter_->setAlignment(Qt::AlignRight);
  column->addWidget(counter_);
  needsNote_ = lineLabel(QStringLiteral("cancel-order-needs-note"), palette::dangerText, content);
  needsNote_->setText(l10n.text(texts::needsNote));
  column->addWidget(needsNote_);
  tooLong_ = lineLabel(QStringLiteral("cancel-order-too-long"), palette::dangerText, content);
  tooLong_->setText(l10n.text(texts::tooLong));
  column->addWidget(tooLong_);
  setContent(content);

  back_ = new SecondaryButton(l10n.text(texts::back));
  back_->setObjectName(QStringLiteral("cancel-order-back"));
  // Pops false rather than nothing, which lets the caller tell Back from a dismissal. The
  // submitting_ check keeps the sheet open while a cancellation is under way.
  back_->setOnPressed([this] {
    if (!submitting_ && route_) route_->pop(false);
  });
  submit_ = new PrimaryButton(l10n.text(texts::submit));
  submit_->setObjectName(QStringLiteral("cancel-order-submit"));
  submit_->setBackground(QColor::fromRgb(palette::danger));
  submit_->setIconName(QStringLiteral("close"));
  // A button callback cannot await, so the coroutine is started detached; its result reaches the
  // user through the route or the error text.
  submit_->setOnPressed([this] { platform::spawn(submitCancelOrder(), QStringLiteral("[orders] ")); });
  setActions({back_, submit_});
  setPrimaryAction(submit_);
  // Must come last, since refresh touches the note, counter, warnings and both buttons created
  // above.
  refresh();
}

// Built anew from the field on each call, so no stored copy of the note can go stale.
std::optional<CancelOrderChoice> CancelOrderSheet::currentChoice() const {
  if (!pickedReason_) return std::nullopt;
  return CancelOrderChoice{*pickedReason_, note_->text()};
}

bool CancelOrderSheet::canSubmitCancel() const {
  const std::optional<CancelOrderChoice> choice = currentChoice();
  return !submitting_ && choice && choice->isValid();
}

void CancelOrderSheet::selectCancelReason(OrderCancelReasonCode code) {
  if (submitting_) return;
  pickedReason_ = code;
  setError(std::nullopt);
  refresh();
  // Runs after refresh, which has already put the required label on the note; the other reasons
  // leave the focus where it is.
  if (code == OrderCancelReasonCode::other) note_->inputWidget()->setFocus(Qt::OtherFocusReason);
}

// Checks the same conditions as the button again, because this method is public and can be called
// without it. The choice is taken before the wait, so the request keeps the reason and note as
// they were at submission.
QCoro::Task<> CancelOrderSheet::submitCancelOrder() {
  const std::optional<CancelOrderChoice> choice = currentChoice();
  if (!choice || !choice->isValid() || submitting_) co_return;
  // The sheet can be destroyed during the wait; the guarded pointer then becomes null and tells
  // the resumed coroutine so.
  const QPointer<CancelOrderSheet> self(this);
  // Set before the wait, so a second call returns at the check above and cannot start another
  // cancellation.
  setSubmitting(true);
  setError(std::nullopt);
  // attempt turns an exception from the caller's task into a value, so success and failure both
  // continue below.
  const auto attempted = co_await platform::attempt(onSubmit_(*choice));
  const std::exception_ptr failure = attempted.failure();
  // Has to precede any use of a member, as this may no longer exist.
  if (!self) co_return;
  if (!failure) {
    if (route_) route_->pop(true);
  } else {
    setError(errorMessage(failure, l10nOf(this)));
  }
  setSubmitting(false);
}

// Keeps the optional as the state and shows no error as an empty string; an unchanged value skips
// the update.
void CancelOrderSheet::setError(std::optional<QString> error) {
  if (error_ == error) return;
  error_ = std::move(error);
  setErrorText(error_.value_or(QString()));
}

// The flag changes before refresh, which reads it to lock or unlock the note, rows and buttons.
void CancelOrderSheet::setSubmitting(bool submitting) {
  submitting_ = submitting;
  setBusy(submitting);
  refresh();
}

// The one place where the controls are brought in line with the state, so each change of
// pickedReason_, submitting_ or the note must end here.
void CancelOrderSheet::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  // An empty optional equals no reason, so before a pick the note is labelled optional and no row
  // is selected.
  const bool other = pickedReason_ == OrderCancelReasonCode::other;
  note_->setLabel(l10n.text(other ? texts::noteRequired : texts::noteOptional));
  note_->setEnabled(!submitting_);
  for (qsizetype i = 0; i < options_.size(); ++i) {
    options_[i]->setSelected(pickedReason_ == allReasons[i]);
    options_[i]->setEnabled(!submitting_);
  }
  // The counter follows the text whether or not a reason is picked.
  const CancelOrderChoice typed{pickedReason_.value_or(OrderCancelReasonCode::outOfStock), note_->text()};
  // With a limit of 300, a note of 249 leaves 51 and hides the counter, 250 leaves 50 and shows
  // it, and 305 gives -5, shown as 5 over. Reason codes do not affect the length, which is why a
  // placeholder reason is enough above.
  const qsizetype remaining = cancelNoteMaxLength - typed.noteLength();
  counter_->setVisible(remaining <= counterFrom);
  QPalette colours = counter_->palette();
  if (remaining >= 0) {
    counter_->setText(l10n.text(texts::leftBefore) + QString::number(remaining) + l10n.text(texts::leftAfter));
    colours.setColor(QPalette::WindowText, QColor::fromRgb(palette::mutedText));
  } else {
    counter_->setText(l10n.text(texts::overBefore) + QString::number(-remaining) + l10n.text(texts::overAfter));
    colours.setColor(QPalette::WindowText, QColor::fromRgb(palette::dangerText));
  }
  counter_->setPalette(colours);
  const std::optional<CancelOrderChoice> choice = currentChoice();
  // Both warnings wait for a picked reason, while the counter can already turn red without one.
  needsNote_->setVisible(choice && choice->needsNote());
  tooLong_->setVisible(choice && choice->isNoteTooLong());
  back_->setEnabled(!submitting_);
  submit_->setEnabled(canSubmitCancel());
}

namespace {

QWidget* buildCancelOrderSheet(ModalRoute* route, const CancelOrderSubmit& onSubmit,
                               const std::optional<QString>& title, const std::optional<QString>& message) {
  // The route serves as the parent too, so it owns the sheet and supplies its language.
  return new CancelOrderSheet(route, onSubmit, title, message, route);
}

}  // namespace

QCoro::Task<std::optional<bool>> showCancelOrderSheet(QWidget* context, CancelOrderSubmit onSubmit,
                                                      std::optional<QString> title, std::optional<QString> message) {
  // Captures copies, so the builder does not depend on this function's parameters when it is run.
  ModalBuilder builder = [onSubmit, title, message](ModalRoute* route) {
    return buildCancelOrderSheet(route, onSubmit, title, message);
  };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  co_return co_await std::move(pending);
}

}  // namespace corvel
