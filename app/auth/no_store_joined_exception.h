#pragma once
// What every store-scoped provider, notifier and repository throws when the signed-in staff member
// has no store: nothing that works on a store may run then. Screens show their own message for it.

#include <stdexcept>

namespace corvel {

class NoStoreJoinedException : public std::runtime_error {
 public:
  NoStoreJoinedException()
      : std::runtime_error(
            "NoStoreJoinedException: tài khoản này chưa thuộc quán nào — không đường nào theo quán được "
            "phép chạy") {}
};

}  // namespace corvel
