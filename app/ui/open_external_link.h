#pragma once
// Opens a web page in the user's browser, outside the app.

#include <QString>
#include <functional>

namespace corvel {

// True when the system opened the address. Only http and https addresses with a host are opened
// (texts from the server can reach this): anything else, an unparsable text, no handler or a
// failure of the system gives false and throws nothing.
bool openExternalLink(const QString& urlText);

// What the screens that open links (terms, privacy) take to open them with.
using LinkOpener = std::function<bool(const QString& url)>;

}  // namespace corvel
