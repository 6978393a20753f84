#pragma once
// The photo field of an editor: a label, the photo in a rounded box, "Choose file" and (with a
// photo) "Remove", and the error of the last attempt. A chosen file is prepared on a worker and
// uploaded at once; the field hands the new address to its owner, and tells it while an attempt
// runs so that the owner can hold back its own Save.
//
// The owner's callbacks run only while the owner (the context) exists: an upload that ends after
// the owner has gone calls nothing. While the owner exists, the end of an attempt (busy false)
// still reaches it when the field itself has gone.

#include "app/features/menu/store_image_kind.h"
#include "platform/services/file_selector.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

class ImageUploadService;
class NetworkImageLoader;
class PlainLabel;
class SecondaryButton;
class StoreImagePreview;

namespace platform {
class ProviderContainer;
}  // namespace platform

// The file the user picked from the gallery (on the desktop, the file dialog); none when cancelled.
// Throws what the picker throws (a file that cannot be read).
[[nodiscard]] QCoro::Task<std::optional<platform::SelectedFile>> pickStoreImage(platform::FileSelector* picker,
                                                                                QString title, QString filter);

class StoreImageField : public QWidget {
  Q_OBJECT
 public:
  static constexpr int previewMaxWidth = 180;

  struct Inputs {
    QString value;                             // the current photo address, empty for none
    std::function<void(QString)> onChanged;    // the new address, or "" after Remove
    std::function<void(bool)> onBusyChanged;   // true when a file is taken on, false when the attempt ends
    QString storeId;
    StoreImageKind kind = StoreImageKind::menu;
    QString label;
    double maxSide = 1600;
    double aspectRatio = 1;  // width / height of the box
  };

  // What the field works with; the owner reads them from the app's providers.
  struct Services {
    std::shared_ptr<const ImageUploadService> uploads;
    platform::FileSelector* picker = nullptr;
    NetworkImageLoader* images = nullptr;
  };
  // The app's upload service, file selector and picture loader.
  static Services servicesOf(platform::ProviderContainer& container);

  // `owner` is the callbacks' context (see above).
  StoreImageField(Inputs inputs, Services services, QObject* owner, QWidget* parent = nullptr);

  // A value from the owner: taken when it differs from the last one and from the field's address.
  void setValue(const QString& value);
  // The field's address (trimmed).
  QString url() const { return url_.trimmed(); }
  bool isBusy() const { return busy_; }
  // The error shown; empty when none.
  QString errorText() const;

  // "Choose file" and "Remove".
  [[nodiscard]] QCoro::Task<> pickAndUploadImage();
  void clearStoreImage();

  StoreImagePreview* preview() const { return preview_; }
  SecondaryButton* chooseButton() const { return choose_; }
  SecondaryButton* removeButton() const { return remove_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setBusy(bool busy);
  void setError(std::exception_ptr error);
  void rebuild();
  void retranslate();
  QSize previewSizeFor(int width) const;

  Inputs inputs_;
  Services services_;
  QPointer<QObject> owner_;
  QString url_;
  bool busy_ = false;
  std::exception_ptr error_;

  PlainLabel* label_;
  StoreImagePreview* preview_;
  QWidget* buttons_;
  SecondaryButton* choose_;
  SecondaryButton* remove_;
  PlainLabel* errorLabel_;
};

}  // namespace corvel
