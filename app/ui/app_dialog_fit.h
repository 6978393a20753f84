#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// How a dialog's body fits its content; every dialog of the app uses auto (spelt auto_ in code).
enum class AppDialogFit { auto_ };

template <>
struct EnumText<AppDialogFit> {
  static constexpr std::string_view name = "AppDialogFit";
  static constexpr auto values = std::to_array<std::string_view>({"auto"});
  static constexpr AppDialogFit last = AppDialogFit::auto_;
};

}  // namespace corvel
