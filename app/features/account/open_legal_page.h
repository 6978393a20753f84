#pragma once
// Opens a legal page of the maker's web site (privacy policy, terms of service) from an account
// page; when the browser cannot be reached, an error toast gives the address to go to.

#include "app/ui/open_external_link.h"

#include <QString>

class QWidget;

namespace corvel {

void openLegalPage(QWidget* view, const LinkOpener& openLink, const QString& url);

}  // namespace corvel
