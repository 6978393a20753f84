#include "app/auth/register/consent_checks.h"

#include "app/auth/register/register_texts.h"
#include "app/core/config/app_settings.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/text_link_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace corvel {
namespace {

constexpr int consentLabelGap = 10;
constexpr int consentLinkIndent = ConsentCheckbox::boxSize + consentLabelGap;

}  // namespace

// The square itself: filled with a check when ticked, outlined otherwise (in the error colour while
// the checkbox shows an error).
class ConsentCheckbox::Box final : public QWidget {
 public:
  explicit Box(ConsentCheckbox* owner) : QWidget(owner), owner_(owner) {
    setFixedSize(boxSize, boxSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool enabled = owner_->isEnabled();
    if (owner_->value()) {
      const QColor fill = QColor::fromRgb(enabled ? palette::accent : palette::disabledText);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawRoundedRect(square, 5, 5);
      paintIcon(painter, square, u"check", QColor::fromRgb(palette::onAccent), 16);
      return;
    }
    QRgb border = palette::mutedText;
    if (owner_->showsError()) border = palette::danger;
    if (!enabled) border = palette::disabledText;
    painter.setPen(QPen(QColor::fromRgb(border), 1.5));
    painter.setBrush(QColor::fromRgb(palette::surface));
    painter.drawRoundedRect(square, 5, 5);
  }

 private:
  ConsentCheckbox* owner_;
};

ConsentCheckbox::ConsentCheckbox(bool value, const QString& label, std::function<void(bool)> onChanged,
                                 const QString& key, QWidget* parent)
    : PressableInkTile(parent), value_(value), onChanged_(std::move(onChanged)) {
  setObjectName(key);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(consentLabelGap);
  box_ = new Box(this);
  box_->setParent(content);
  row->addWidget(box_, 0, Qt::AlignTop);
  label_ = new PlainLabel(label, appFont(14), palette::text, content);
  label_->setWordWrap(true);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label_, 1);
  setContent(content);
  setSemanticLabel(label);
  setMouseCursor(Qt::PointingHandCursor);
  setOnPressed([this] {
    if (onChanged_) onChanged_(!value_);
  });
}

void ConsentCheckbox::setValue(bool value) {
  if (value_ == value) return;
  value_ = value;
  refreshLook();
}

void ConsentCheckbox::setLabel(const QString& label) {
  label_->setText(label);
  setSemanticLabel(label);
}

QString ConsentCheckbox::label() const { return label_->text(); }

void ConsentCheckbox::setError(bool error) {
  if (error_ == error) return;
  error_ = error;
  refreshLook();
}

void ConsentCheckbox::refreshLook() {
  label_->setColor(QColor::fromRgb(showsError() ? palette::dangerText : palette::text));
  box_->update();
}

void ConsentCheckbox::changeEvent(QEvent* event) {
  PressableInkTile::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) box_->update();
}

ConsentChecks::ConsentChecks(ConsentChecksOptions options, QWidget* parent)
    : QWidget(parent), openLink_(std::move(options.openLink)) {
  const AppSettings settings = readAppSettings();
  termsUrl_ = settings.termsUrl;
  privacyUrl_ = settings.privacyUrl;

  auto* column = makeColumn(this, 4);
  // A link stands under its label, not under the box.
  const auto addLink = [this, column](const QString& key) {
    auto* link = new TextLinkButton({}, this);
    link->setObjectName(key);
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(consentLinkIndent, 0, 0, 0);
    indented->addWidget(link, 0, Qt::AlignLeft);
    indented->addStretch();
    column->addLayout(indented);
    return link;
  };
  terms_ = new ConsentCheckbox(options.termsAccepted, {}, std::move(options.onTermsChanged), options.termsKey, this);
  column->addWidget(terms_);
  readTerms_ = addLink(options.readTermsKey);
  connect(readTerms_, &TextLinkButton::clicked, this, [this] { open(termsUrl_); });
  column->addSpacing(6);
  privacy_ =
      new ConsentCheckbox(options.privacyAccepted, {}, std::move(options.onPrivacyChanged), options.privacyKey, this);
  column->addWidget(privacy_);
  readPrivacy_ = addLink(options.readPrivacyKey);
  connect(readPrivacy_, &TextLinkButton::clicked, this, [this] { open(privacyUrl_); });
  setError(options.error);
  setEnabled(options.enabled);
  retranslate();
}

void ConsentChecks::setValues(bool termsAccepted, bool privacyAccepted) {
  terms_->setValue(termsAccepted);
  privacy_->setValue(privacyAccepted);
}

void ConsentChecks::setError(bool error) {
  terms_->setError(error);
  privacy_->setError(error);
}

void ConsentChecks::open(const QString& url) const {
  if (openLink_) openLink_(url);
}

void ConsentChecks::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void ConsentChecks::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  terms_->setLabel(texts.text(register_texts::agreeTerms));
  privacy_->setLabel(texts.text(register_texts::agreePrivacy));
  const QString read = texts.text(register_texts::read) + QStringLiteral(": ");
  readTerms_->setText(read + texts.text(register_texts::termsPage));
  readPrivacy_->setText(read + texts.text(register_texts::privacyPage));
}

}  // namespace corvel
