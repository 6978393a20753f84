#include "app/features/performance/review_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {

QList<Review> parseReviewsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("reviews reply"), &Review::fromJson, true);
}

QCoro::Task<QList<Review>> HttpReviewRepository::fetchReviews() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/reviews"));
  co_return parseReviewsReply(reply.body);
}

std::shared_ptr<ReviewRepository> buildReviewRepository(platform::Ref ref) {
  return std::make_shared<HttpReviewRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<ReviewRepository>> reviewRepositoryProvider{
    buildReviewRepository, {.name = QStringLiteral("reviewRepositoryProvider")}};

}  // namespace corvel
