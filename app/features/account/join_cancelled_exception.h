#pragma once
// A join that ended quietly: the person declined the invite, closed the phone prompt without
// saving, or the page went before a dialog could show. Callers show nothing for it.

#include <stdexcept>

namespace corvel {

class JoinCancelledException final : public std::runtime_error {
 public:
  JoinCancelledException() : std::runtime_error("the join was cancelled") {}
};

}  // namespace corvel
