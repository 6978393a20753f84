/*
 * Takes an invite code by typing or pasting and passes it to a handler once. Changes to the field
 * go through refresh, which sets the warning and the button; the button and the field's submit
 * both end in handOver, which closes the sheet before calling the handler.
 */
#include "app/features/account/join_store_scan_sheet.h"

#include "app/features/account/join_store_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>

namespace corvel {
namespace {

constexpr int scanSheetGap = 10;
constexpr int scanSheetSectionGap = 20;
constexpr int scanSheetButtonGap = 10;
constexpr QMargins scanSheetPadding{20, 4, 20, 24};

}  // namespace

JoinStoreScanSheet::JoinStoreScanSheet(ModalRoute* route, InviteCodeHandler onCode, platform::Scheduler& scheduler,
                                       QWidget* parent)
    : QWidget(parent), route_(route), onCode_(std::move(onCode)) {
  setObjectName(QStringLiteral("join-store-scan-sheet"));
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  QVBoxLayout* column = makeColumn(this, scanSheetGap, scanSheetPadding);
  auto* title = new PlainLabel(l10n.text(join_texts::scanToJoin), appFont(18, 700), palette::text, this);
  title->setObjectName(QStringLiteral("qr-scan-title"));
  column->addWidget(title);
  column->addWidget(new PlainLabel(l10n.text(join_texts::pointTheCamera), appFont(14), palette::mutedText, this));
  // Added to the column's own gap of 10, this spacer of 20 - 10 = 10 makes 20 between the
  // sections.
  column->addSpacing(scanSheetSectionGap - scanSheetGap);
  column->addWidget(new PlainLabel(l10n.text(join_texts::orPaste), appFont(15, 700), palette::text, this));

  field_ = new AppTextField(this);
  field_->setObjectName(QStringLiteral("qr-scan-manual-field"));
  field_->setLabel(l10n.text(join_texts::pasteHere));
  field_->setHint(inviteCodePrefix);
  column->addWidget(field_);
  connect(field_, &AppTextField::changed, this, [this] { refresh(); });
  // Submitting from the field does not pass through the button, so handOver has to check for an
  // empty text itself.
  connect(field_, &AppTextField::submitted, this, [this](const QString& text) { handOver(text); });

  warning_ = new PlainLabel(l10n.text(join_texts::notAnInvite), appFont(13, 600), palette::warning, this);
  warning_->setObjectName(QStringLiteral("qr-scan-warning"));
  warning_->setWordWrap(true);
  column->addWidget(warning_);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(scanSheetButtonGap);
  paste_ = new SecondaryButton(l10n.text(join_texts::pasteFromClipboard), this);
  paste_->setObjectName(QStringLiteral("qr-scan-paste"));
  paste_->setIconName(QStringLiteral("content_paste"));
  paste_->setForeground(QColor::fromRgb(palette::accent));
  paste_->setBorderColor(QColor::fromRgb(palette::accent));
  paste_->setOnPressed([this] { pasteFromClipboard(); });
  submit_ = new PrimaryButton(l10n.text(join_texts::joinStore), this);
  submit_->setObjectName(QStringLiteral("qr-scan-submit"));
  buttons->addWidget(paste_, 1);
  buttons->addWidget(submit_, 1);
  column->addSpacing(scanSheetSectionGap - scanSheetGap);
  column->addLayout(buttons);

  slowTimer_ = scheduler.singleShot(scanSheetSlowAfter, [this] { slow_ = true; });
  // Sets the starting state, with no warning and a disabled button; it has to come after warning_
  // and submit_ are created, as it uses both.
  refresh();
}

// isHidden tells whether the label itself was hidden; isVisible would also be false while the
// sheet is not on screen.
bool JoinStoreScanSheet::warningShown() const { return !warning_->isHidden(); }

void JoinStoreScanSheet::refresh() {
  const QString text = field_->text().trimmed();
  // The warning is only advice: a text without the prefix can still be submitted. The prefix must
  // match in case.
  warning_->setVisible(!text.isEmpty() && !text.startsWith(inviteCodePrefix));
  // Without an action the button is disabled.
  if (text.isEmpty()) {
    submit_->setOnPressed({});
  } else {
    // The field is read at the moment of the press, not when the action is set.
    submit_->setOnPressed([this] { handOver(field_->text()); });
  }
}

void JoinStoreScanSheet::handOver(const QString& code) {
  const QString trimmed = code.trimmed();
  // handedOver_ is never reset, so a submit followed by a press of the button still calls the
  // handler once.
  if (trimmed.isEmpty() || handedOver_) return;
  handedOver_ = true;
  // Handler and text are held in locals because dismissing the route may take the sheet with it;
  // no member is used after that call.
  const InviteCodeHandler onCode = onCode_;
  if (route_) route_->dismiss();
  if (onCode) onCode(trimmed);
}

void JoinStoreScanSheet::pasteFromClipboard() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QString text = clipboard ? clipboard->text().trimmed() : QString();
  // An empty clipboard, or one without text, leaves what was typed in place.
  if (text.isEmpty()) return;
  field_->setText(text);
  // Called directly so that the warning and the button fit the pasted text even if setText reports
  // no change. Pasting only fills the field; the person still has to submit.
  refresh();
}

}  // namespace corvel
