#pragma once
// JSON values as Qt Test data.

#include <QMetaType>
#include <nlohmann/json.hpp>

Q_DECLARE_METATYPE(nlohmann::json)
