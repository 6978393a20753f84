/*
 * Shows a file dialog, suspends the coroutine until it finishes, then reads the picked file whole
 * into memory.
 */
#include "platform/services/qt_file_selector.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <stdexcept>

namespace corvel::platform {

QCoro::Task<std::optional<SelectedFile>> QtFileSelector::openFile(QString title, QStringList nameFilters) {
  // The dialog belongs to this frame, not to a window, so it outlives every await below.
  QFileDialog dialog(nullptr, title);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(nameFilters);
  dialog.setWindowModality(Qt::ApplicationModal);
  // Returns at once; the dialog finishes later from the event loop, when the await below is
  // already listening.
  dialog.open();
  const int result = co_await qCoro(&dialog, &QDialog::finished);
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) co_return std::nullopt;

  const QString path = dialog.selectedFiles().constFirst();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
  }
  // The folder is dropped here: "/home/pictures/a.png" is handed on as "a.png".
  co_return SelectedFile{QFileInfo(path).fileName(), file.readAll()};
}

}  // namespace corvel::platform
