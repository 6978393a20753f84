#pragma once
// The screens of registration that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screen replaces it here.

#include "app/ui/placeholder_screen.h"
#include "app/ui/open_external_link.h"

#include <QString>

namespace corvel {

// Takes the link opener its links (terms, privacy) open with.
class RegisterScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  RegisterScreen(LinkOpener openLink, QWidget* parent)
      : PlaceholderScreen(QStringLiteral("register-screen"), {"Đăng ký", "Register"}, parent), openLink_(std::move(openLink)) {}
  const LinkOpener& linkOpener() const { return openLink_; }

 private:
  LinkOpener openLink_;
};

}  // namespace corvel
