#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The tab of the assigned-tasks page (the system's name, _Tab, is not a C++ identifier): waiting;
// doing; done. It opens on cho.
enum class TaskTab { cho, dang, xong };

template <>
struct EnumText<TaskTab> {
  static constexpr std::string_view name = "_Tab";
  static constexpr auto values = std::to_array<std::string_view>({"cho", "dang", "xong"});
  static constexpr TaskTab last = TaskTab::xong;
};

}  // namespace corvel
