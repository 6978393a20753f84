#pragma once
// The second interceptor of ApiClient: every successful write, and every write that failed with a
// conflict (409: the data changed elsewhere), marks the data groups of its method and path dirty,
// unless its reply belongs to an earlier sign-in. Replies and errors pass on unchanged.

#include "app/core/data_groups/nhom_du_lieu.h"
#include "platform/http/http_request.h"
#include "platform/http/interceptor.h"

#include <QList>
#include <functional>

namespace corvel {

// Marks groups dirty (the refresher's markDirty).
using MarkDataGroupsDirty = std::function<void(const QList<NhomDuLieu>& groups)>;
// Whether a request was sent under the current sign-in.
using IsSameGeneration = std::function<bool(const platform::http::HttpRequest& request)>;

class DataGroupInterceptor final : public platform::http::Interceptor {
 public:
  DataGroupInterceptor(MarkDataGroupsDirty markDirty, IsSameGeneration isSameGeneration);

  [[nodiscard]] QCoro::Task<platform::http::ReplyStep> onReply(platform::http::HttpResponse response,
                                                               platform::http::HttpClient client) override;
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> onError(platform::http::HttpError error,
                                                               platform::http::HttpClient client) override;

  // Marks the groups of the request's method and path, when it names any and was sent under the
  // current sign-in.
  void onWriteCompleted(const platform::http::HttpRequest& request) const;

 private:
  MarkDataGroupsDirty markDirty_;
  IsSameGeneration isSameGeneration_;
};

}  // namespace corvel
