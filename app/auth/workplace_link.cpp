#include "app/auth/workplace_link.h"

namespace corvel {

QCoro::Task<QString> resolveWorkplaceLink(std::optional<QString>, QString location) { co_return location; }

}  // namespace corvel
