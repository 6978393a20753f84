#pragma once
// Routes by method and path pattern. A pattern is a path whose segments are literal or a
// parameter (":id"); "/orders/:id" matches "/orders/42" with id = "42". Segments are compared
// as sent (percent-encoded) and parameters are decoded, so an id with a "/" stays one segment.
// When several patterns match, the one with more literal segments wins; registering a method
// and pattern again replaces the earlier handler.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace corvel::devservice {

struct RouteMatch {
  QHash<QString, QString> params;
  int literalSegments = 0;
};

// Matches one pattern against one path; nullopt when it does not match.
std::optional<RouteMatch> matchRoute(const QString& pattern, const QString& path);

template <typename Handler>
class RouteTable {
 public:
  struct Found {
    Handler handler;
    QHash<QString, QString> params;
  };

  void add(const QByteArray& method, const QString& pattern, Handler handler) {
    for (Entry& entry : entries_) {
      if (entry.method == method && entry.pattern == pattern) {
        entry.handler = std::move(handler);
        return;
      }
    }
    entries_.push_back({method, pattern, std::move(handler)});
  }

  std::optional<Found> find(const QByteArray& method, const QString& path) const {
    const Entry* best = nullptr;
    RouteMatch bestMatch;
    for (const Entry& entry : entries_) {
      if (entry.method != method) continue;
      std::optional<RouteMatch> match = matchRoute(entry.pattern, path);
      if (match && (!best || match->literalSegments > bestMatch.literalSegments)) {
        best = &entry;
        bestMatch = std::move(*match);
      }
    }
    if (!best) return std::nullopt;
    return Found{best->handler, std::move(bestMatch.params)};
  }

 private:
  struct Entry {
    QByteArray method;
    QString pattern;
    Handler handler;
  };
  std::vector<Entry> entries_;
};

}  // namespace corvel::devservice
