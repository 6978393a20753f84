/*
 * Puts a text field beside a send button and derives what both show from two inputs, the field's
 * text and the sending flag. The constructor, a text change, a change of the flag and a locale
 * change all end in refresh(), which sets everything again. The sending itself is left to the
 * callback; the owner reports its progress through setSending() and empties the field with
 * clear().
 */
#include "app/features/support/support_composer.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_chat_controller.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/primary_button.h"
#include "app/ui/too_long_error.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace corvel {

SupportComposer::SupportComposer(std::function<void()> onSend, QWidget* parent)
    : QWidget(parent),
      field_(new AppTextField(this, AppTextFieldOptions{.maxLines = 5, .minLines = 1, .inlineLabel = false})),
      send_(new PrimaryButton(QString(), this)) {
  setObjectName(QStringLiteral("support-composer-bar"));
  field_->setObjectName(QStringLiteral("support-composer"));
  send_->setObjectName(QStringLiteral("support-send"));
  field_->setKeyboardType(KeyboardType::multiline);
  field_->setTextCapitalization(TextCapitalization::sentences);
  field_->setMaxLength(supportMessageMaxLength);
  send_->setOnPressed(std::move(onSend));
  connect(field_->textEdit(), &QPlainTextEdit::textChanged, this, [this] { refresh(); });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 12);
  row->setSpacing(10);
  row->addWidget(field_, 1);
  row->addWidget(send_, 0, Qt::AlignTop);
  // The button was made with an empty label and the field has no hint yet; this first call fills
  // both.
  refresh();
}

QString SupportComposer::text() const { return field_->text(); }

void SupportComposer::clear() { field_->setText(QString()); }

void SupportComposer::setSending(bool sending) {
  if (sending == sending_) return;
  sending_ = sending;
  refresh();
}

void SupportComposer::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) refresh();
}

void SupportComposer::refresh() {
  const AppLocalizations& texts = l10nOf(this);
  const QString text = field_->text();
  const qsizetype count = codePointCount(text);
  field_->setHint(texts.text(support_texts::composerHint));
  field_->inputWidget()->setAccessibleName(texts.text(support_texts::composerHint));
  field_->setEnabled(!sending_);
  // At 3599 no note is passed, from 3600 on it is put together from two translated pieces, the
  // limit and the count.
  field_->setHelperText(count >= supportComposerNoteFrom
                            ? std::optional<QString>(texts.text(support_texts::atMost) +
                                                     QString::number(supportMessageMaxLength) +
                                                     texts.text(support_texts::currently) + QString::number(count) +
                                                     QStringLiteral(")."))
                            : std::nullopt);
  const QString label = texts.text(sending_ ? support_texts::sending : support_texts::send);
  send_->setText(label);
  send_->setAccessibleName(label);
  // Trimming serves this test alone: a text of spaces and line breaks keeps the button disabled,
  // while text() returns what the field holds, untrimmed.
  send_->setEnabled(!sending_ && !text.trimmed().isEmpty());
}

}  // namespace corvel
