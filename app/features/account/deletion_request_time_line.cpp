/*
 * Formats an ISO time behind a fixed label and hides the line when formatting gives an empty text.
 * The constructor hides it too, so no empty line shows before the first setTime.
 */
#include "app/features/account/deletion_request_time_line.h"

#include "app/features/account/format_request_time.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

namespace corvel {

DeletionRequestTimeLine::DeletionRequestTimeLine(QString label, QWidget* parent)
    : PlainLabel(QString(), appFont(13), palette::mutedText, parent), label_(std::move(label)) {
  setVisible(false);
}

void DeletionRequestTimeLine::setTime(const QString& isoTime) {
  const QString time = formatRequestTime(isoTime);
  hasTime_ = !time.isEmpty();
  setText(hasTime_ ? label_ + QStringLiteral(": ") + time : QString());
  setVisible(hasTime_);
}

}  // namespace corvel
