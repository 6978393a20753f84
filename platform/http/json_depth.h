#pragma once
// How deep the lists and objects of a JSON text nest, read without parsing it.

#include <QByteArray>

namespace corvel::platform::http {

// Whether the lists and objects of a JSON text nest deeper than limit (brackets inside strings do
// not count). A linear scan, so a hostile text never reaches a recursive walk.
bool jsonNestsDeeperThan(const QByteArray& bytes, int limit);

}  // namespace corvel::platform::http
