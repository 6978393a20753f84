#pragma once
// The JSON value type's members are compiled once, in json_value_instance.cpp. A unit that includes
// this header (the test build's precompiled header does) uses that copy instead of compiling and
// emitting its own: the value type is the largest template every unit of the client uses.

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
