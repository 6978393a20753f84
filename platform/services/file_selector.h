#pragma once
// Picking one file to open (on the desktop, the system's file dialog).

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvel::platform {

struct SelectedFile {
  QString name;  // the file name, without its folder
  QByteArray bytes;
};

class FileSelector {
 public:
  virtual ~FileSelector() = default;
  // Lets the user pick one file matching one of nameFilters ("Images (*.png *.jpg)"); nothing when the
  // user cancels. Throws std::runtime_error when the picked file cannot be read.
  [[nodiscard]] virtual QCoro::Task<std::optional<SelectedFile>> openFile(QString title, QStringList nameFilters) = 0;
};

}  // namespace corvel::platform
