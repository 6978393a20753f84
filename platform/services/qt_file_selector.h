#pragma once
// File selection over a window-modal QFileDialog, awaited without a nested event loop.

#include "platform/services/file_selector.h"

namespace corvel::platform {

class QtFileSelector final : public FileSelector {
 public:
  [[nodiscard]] QCoro::Task<std::optional<SelectedFile>> openFile(QString title, QStringList nameFilters) override;
};

}  // namespace corvel::platform
