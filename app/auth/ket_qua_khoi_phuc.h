#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The result of restoring the stored session: no stored access token; restored; the restore failed
// or ran out of time.
// The order is fixed: the program relies on the values' positions.
enum class KetQuaKhoiPhuc { khongCoPhien, xong, hong };

template <>
struct EnumText<KetQuaKhoiPhuc> {
  static constexpr std::string_view name = "KetQuaKhoiPhuc";
  static constexpr auto values = std::to_array<std::string_view>({"khongCoPhien", "xong", "hong"});
  static constexpr KetQuaKhoiPhuc last = KetQuaKhoiPhuc::hong;
};

}  // namespace corvel
