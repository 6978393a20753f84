/*
 * Lets the user choose a photo, prepares and uploads it, and shows the result or the error. url_,
 * busy_ and error_ hold the state, and rebuild copies them into the widgets after a change.
 * pickAndUploadImage is a coroutine that picks, prepares and uploads in turn, and the field or its
 * owner may be destroyed during each wait. It therefore works from copies taken before the first
 * wait and checks its guarded pointers before using either object.
 */
#include "app/features/menu/store_image_field.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/image_error_text.h"
#include "app/features/menu/image_preparation.h"
#include "app/features/menu/image_upload_service.h"
#include "app/features/menu/image_upload_service_provider.h"
#include "app/features/menu/store_image_preview.h"
#include "app/features/menu/store_image_texts.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/flow_layout.h"
#include "app/ui/images/network_image_loader_provider.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "platform/async/scheduler.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/services/file_selector.h"
#include "platform/services/platform_registry.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace corvel {
namespace {

constexpr int storeImageGap = 8;
constexpr int storeImageErrorGap = 4;

QString storeImageLogTag() { return QStringLiteral("[menu] "); }

}  // namespace

QCoro::Task<std::optional<platform::SelectedFile>> pickStoreImage(platform::FileSelector* picker, QString title,
                                                                  QString filter) {
  // In a coroutine the exception reaches the caller at co_await, so pickAndUploadImage shows it in
  // the same way as a failed upload.
  if (!picker) throw std::runtime_error("no file selector");
  QStringList filters;
  filters.append(filter);
  // The desktop's file dialog has no width, quality or camera options: the preparation shrinks.
  std::optional<platform::SelectedFile> file = co_await picker->openFile(title, filters);
  co_return file;
}

StoreImageField::Services StoreImageField::servicesOf(platform::ProviderContainer& container) {
  Services services;
  services.uploads = container.read(imageUploadServiceProvider);
  services.picker = &container.read(platformRegistryProvider)->get<platform::FileSelector>();
  services.images = container.read(networkImageLoaderProvider).get();
  return services;
}

StoreImageField::StoreImageField(Inputs inputs, Services services, QObject* owner, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), services_(std::move(services)), owner_(owner) {
  setObjectName(QStringLiteral("store-image-field"));
  url_ = inputs_.value;
  QVBoxLayout* column = makeColumn(this);
  label_ = new PlainLabel(inputs_.label, appFont(14, 600), palette::text, this);
  label_->setObjectName(QStringLiteral("store-image-label"));
  column->addWidget(label_);
  column->addSpacing(storeImageGap);
  preview_ = new StoreImagePreview(services_.images, this);
  preview_->setAccessibleName(inputs_.label);
  column->addWidget(preview_, 0, Qt::AlignLeft);
  column->addSpacing(storeImageGap);

  buttons_ = new QWidget(this);
  auto* row = new FlowLayout(buttons_, storeImageGap, storeImageGap);
  row->setContentsMargins(0, 0, 0, 0);
  choose_ = new SecondaryButton(QString(), buttons_);
  choose_->setObjectName(QStringLiteral("store-image-choose"));
  choose_->setIconName(QStringLiteral("upload"));
  choose_->setOnPressed([this] { platform::spawn(pickAndUploadImage(), storeImageLogTag()); });
  row->addWidget(choose_);
  remove_ = new SecondaryButton(QString(), buttons_);
  remove_->setObjectName(QStringLiteral("store-image-remove"));
  remove_->setIconName(QStringLiteral("close"));
  remove_->setOnPressed([this] { clearStoreImage(); });
  row->addWidget(remove_);
  column->addWidget(buttons_);

  errorLabel_ = new PlainLabel(QString(), appFont(12, 500), palette::dangerText, this);
  errorLabel_->setObjectName(QStringLiteral("store-image-error"));
  errorLabel_->setContentsMargins(0, storeImageErrorGap, 0, 0);
  column->addWidget(errorLabel_);

  preview_->setFixedSize(previewSizeFor(previewMaxWidth));
  retranslate();
  rebuild();
}

QString StoreImageField::errorText() const { return error_ ? errorLabel_->text() : QString(); }

void StoreImageField::setValue(const QString& value) {
  // The owner's last value is compared first, so that an owner repeating an old value does not
  // undo an upload. With "a" from the owner and "b" just uploaded, setValue("a") changes nothing,
  // while setValue("b") is recorded and stops at the next check, as the field already has it.
  if (value == inputs_.value) return;
  inputs_.value = value;
  if (value == url_) return;
  url_ = value;
  rebuild();
}

void StoreImageField::clearStoreImage() {
  // Cleared before the callback, so an owner that answers with setValue("") finds the field
  // already empty.
  url_.clear();
  if (owner_ && inputs_.onChanged) inputs_.onChanged(QString());
  rebuild();
}

QCoro::Task<> StoreImageField::pickAndUploadImage() {
  if (busy_) co_return;
  const QPointer<StoreImageField> self(this);
  // What the attempt needs once the field may have gone.
  const QPointer<QObject> owner = owner_;
  const std::function<void(QString)> onChanged = inputs_.onChanged;
  const std::function<void(bool)> onBusyChanged = inputs_.onBusyChanged;
  const std::shared_ptr<const ImageUploadService> uploads = services_.uploads;
  platform::FileSelector* picker = services_.picker;
  const QString storeId = inputs_.storeId;
  const StoreImageKind kind = inputs_.kind;
  const int maxSide = static_cast<int>(std::lround(inputs_.maxSide));
  const AppLocalizations& l10n = l10nOf(this);
  const QString title = l10n.text(store_image_texts::pickerTitle);
  const QString filter = l10n.text(store_image_texts::imageFilter);

  std::exception_ptr failure;
  try {
    std::optional<platform::SelectedFile> file = co_await pickStoreImage(picker, title, filter);
    // A cancelled dialog gives no file: the address and any earlier error stay, and the code after
    // the try block still reports busy false.
    if (file) {
      if (self) {
        // Reset before setBusy, whose rebuild then hides the old message.
        self->error_ = nullptr;
        self->setBusy(true);
      }
      if (owner && onBusyChanged) onBusyChanged(true);
      const QByteArray bytes = file->bytes;
      // The ring is painted before the heavy work starts.
      if (self) self->update();
      co_await platform::systemScheduler().sleepFor(std::chrono::milliseconds{0});
      const QString extension = fileExtensionOf(file->name);
      const PreparedImage prepared = co_await runImagePrep(bytes, extension, maxSide);
      const QString url = co_await uploadStoreImage(uploads, prepared.bytes, prepared.extension, storeId, kind);
      if (self) {
        // Set before onChanged, so an owner that passes the address back through setValue causes
        // no second change. The new photo appears with the rebuild in setBusy below.
        self->url_ = url;
        if (owner && onChanged) onChanged(url);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Tested again here because the field may have gone during a wait or in onChanged.
  if (self) {
    if (failure) self->setError(failure);
    self->setBusy(false);
  }
  // Comes after onChanged, so the owner has the new address before it may allow Save again: a
  // successful attempt reports true, the address, then false.
  if (owner && onBusyChanged) onBusyChanged(false);
}

// Changes the field alone; pickAndUploadImage tells the owner itself, since that notice has to go
// out even when the field has gone.
void StoreImageField::setBusy(bool busy) {
  busy_ = busy;
  rebuild();
}

void StoreImageField::setError(std::exception_ptr error) {
  error_ = std::move(error);
  rebuild();
}

void StoreImageField::rebuild() {
  // An address made only of spaces counts as no photo and hides Remove.
  const QString url = url_.trimmed();
  preview_->setBusy(busy_);
  preview_->setUrl(url);
  choose_->setEnabled(!busy_);
  remove_->setEnabled(!busy_);
  remove_->setVisible(!url.isEmpty());
  // Made from the kept exception each time, so the rebuild after a language change also renews the
  // message.
  errorLabel_->setText(error_ ? imageErrorText(error_, l10nOf(this)) : QString());
  errorLabel_->setVisible(static_cast<bool>(error_));
  buttons_->updateGeometry();
}

void StoreImageField::retranslate() {
  const AppLocalizations& l10n = l10nOf(this);
  choose_->setText(l10n.text(store_image_texts::chooseFile));
  choose_->setSemanticLabel(choose_->text());
  remove_->setText(l10n.text(store_image_texts::remove));
  remove_->setSemanticLabel(remove_->text());
}

QSize StoreImageField::previewSizeFor(int width) const {
  const int boxWidth = std::max(1, std::min(width, previewMaxWidth));
  // A ratio of zero or below falls back to a square, and both sides are at least 1. A width of 400
  // is capped at 180, and with a ratio of 1.5 the height becomes 180 / 1.5 = 120.
  const double ratio = inputs_.aspectRatio > 0 ? inputs_.aspectRatio : 1.0;
  return {boxWidth, std::max(1, static_cast<int>(std::lround(boxWidth / ratio)))};
}

void StoreImageField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize wanted = previewSizeFor(width());
  // Setting a fixed size asks for a new layout, so it is skipped when the size is already right.
  if (preview_->size() != wanted) preview_->setFixedSize(wanted);
}

void StoreImageField::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    retranslate();
    rebuild();
  }
}

}  // namespace corvel
