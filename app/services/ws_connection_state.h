#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The state of the store event socket.
enum class WsConnectionState { connecting, connected, disconnected };

template <>
struct EnumText<WsConnectionState> {
  static constexpr std::string_view name = "WsConnectionState";
  static constexpr auto values = std::to_array<std::string_view>({"connecting", "connected", "disconnected"});
  static constexpr WsConnectionState last = WsConnectionState::disconnected;
};

}  // namespace corvel
