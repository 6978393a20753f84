/*
 * Supplies the instantiation definition that matches the header's extern template declaration.
 */
#include "app/core/json/json_value_instance.h"

template class nlohmann::basic_json<>;
