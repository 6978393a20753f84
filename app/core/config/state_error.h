#pragma once
// A call made when the program is not in a state that allows it (a wrong setting at start, a step out
// of order). It is a fault of the build or of the caller, not of the user or the network; what()
// holds the text, UTF-8.

#include <QString>
#include <stdexcept>

namespace corvel {

class StateError : public std::logic_error {
 public:
  explicit StateError(const QString& text) : std::logic_error(text.toStdString()) {}

  QString text() const { return QString::fromUtf8(what()); }
};

}  // namespace corvel
