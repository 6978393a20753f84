#pragma once
// Link opening over QDesktopServices.

#include "platform/services/link_opener.h"

namespace corvel::platform {

class QtLinkOpener final : public LinkOpener {
 public:
  bool openUrl(const QUrl& url) override;
};

}  // namespace corvel::platform
