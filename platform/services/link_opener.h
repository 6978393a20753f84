#pragma once
// Opening links (web pages, mail, phone) with the system's handler.

#include <QUrl>

namespace corvel::platform {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when no handler took the link.
  virtual bool openUrl(const QUrl& url) = 0;
};

}  // namespace corvel::platform
