#include "app/auth/login/oauth_buttons.h"

namespace corvel {

OAuthButtons::OAuthButtons(OAuthButtonsOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("oauth-buttons"));
  setFixedSize(0, 0);
}

}  // namespace corvel
