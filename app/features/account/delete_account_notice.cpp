/*
 * Lays out a notice card as a row, with a tinted icon on the left and a bold title above a muted
 * body on the right.
 */
#include "app/features/account/delete_account_notice.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>

namespace corvel {
namespace {

constexpr int noticePadding = 14;
constexpr int noticeIconSize = 22;
constexpr int noticeGap = 12;

}  // namespace

// The base card receives a fresh QWidget, and child() gives back the content widget on which the
// row is then built.
DeleteAccountNotice::DeleteAccountNotice(const QString& icon, const QString& title, const QString& body,
                                         QWidget* parent)
    : SurfaceCard(new QWidget, noticePadding, parent), icon_(icon) {
  setObjectName(QStringLiteral("delete-account-notice"));
  QWidget* content = child();
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(noticeGap);
  // Only the exact name "warning" selects the warning colour; every other icon gets the strong
  // accent.
  const QRgb tone = icon == QLatin1String("warning") ? palette::warning : palette::accentStrong;
  // Top alignment keeps the icon beside the title when the body wraps over several lines.
  row->addWidget(new IconView(icon, noticeIconSize, QColor::fromRgb(tone), content), 0, Qt::AlignTop);
  auto* texts = new QWidget(content);
  QVBoxLayout* column = makeColumn(texts, 4);
  title_ = new PlainLabel(title, appFont(15, 700), palette::text, texts);
  title_->setObjectName(QStringLiteral("delete-account-notice-title"));
  body_ = new PlainLabel(body, appFont(14), palette::mutedText, texts);
  body_->setObjectName(QStringLiteral("delete-account-notice-body"));
  column->addWidget(title_);
  column->addWidget(body_);
  // The stretch of 1 gives the texts all the width the icon leaves.
  row->addWidget(texts, 1);
}

// The labels hold the only copy of the texts, so body() reflects the last setBody().
QString DeleteAccountNotice::title() const { return title_->text(); }
QString DeleteAccountNotice::body() const { return body_->text(); }
void DeleteAccountNotice::setBody(const QString& body) { body_->setText(body); }

}  // namespace corvel
