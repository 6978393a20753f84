/*
 * Turns finished requests into marks on stale data groups. Both hooks hand their request to
 * onWriteCompleted, which finds the groups, checks the sign-in and only then calls the injected
 * callback.
 */
#include "app/core/net/data_group_interceptor.h"

#include "app/core/data_groups/data_group_routes.h"
#include "platform/http/http_client.h"

namespace corvel {

using platform::http::ErrorStep;
using platform::http::HttpClient;
using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::http::ReplyStep;

DataGroupInterceptor::DataGroupInterceptor(MarkDataGroupsDirty markDirty, IsSameGeneration isSameGeneration)
    : markDirty_(std::move(markDirty)), isSameGeneration_(std::move(isSameGeneration)) {}

QCoro::Task<ReplyStep> DataGroupInterceptor::onReply(HttpResponse response, HttpClient) {
  // Must come before the next line, which moves the response and its request away.
  onWriteCompleted(response.request);
  co_return platform::http::passOn(std::move(response));
}

QCoro::Task<ErrorStep> DataGroupInterceptor::onError(HttpError error, HttpClient) {
  // A conflict: the data changed elsewhere, so it is as stale as after a completed write.
  if (error.status() == 409) onWriteCompleted(error.request());
  co_return platform::http::passOn(std::move(error));
}

void DataGroupInterceptor::onWriteCompleted(const HttpRequest& request) const {
  const std::optional<QList<NhomDuLieu>> groups =
      dataGroupsForRequest(QString::fromLatin1(request.method), request.path);
  // No list and an empty list both mean that nothing went stale.
  if (!groups || groups->isEmpty()) return;
  // Without a check function nothing is marked, just as for a request of another sign-in.
  if (!isSameGeneration_ || !isSameGeneration_(request)) return;
  if (markDirty_) markDirty_(*groups);
}

}  // namespace corvel
