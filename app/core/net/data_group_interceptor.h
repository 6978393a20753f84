#pragma once
// The second interceptor of ApiClient: after a successful write it will mark the data groups that
// the write touched as dirty. For now it passes everything on.

#include "platform/http/interceptor.h"

namespace corvel {

class DataGroupInterceptor final : public platform::http::Interceptor {};

}  // namespace corvel
