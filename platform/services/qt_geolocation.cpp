/*
 * Asks a newly created default source for one position fix per call. PositionRequest turns the
 * source's two signals into stored fields and a single answered signal. currentPosition waits for
 * that signal, then returns the fix or maps the error to a GeolocationError reason.
 */
#include "platform/services/qt_geolocation.h"

#include <QCoroSignal>
#include <QGeoPositionInfoSource>
#include <memory>

namespace corvel::platform {
namespace {

// One answer of a source: its fix or its error, whichever comes first.
class PositionRequest final : public QObject {
  Q_OBJECT
 public:
  // Passing this as the context object ends both connections when the request is destroyed.
  explicit PositionRequest(QGeoPositionInfoSource* source) {
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
      position = info;
      done = true;
      Q_EMIT answered();
    });
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error failure) {
      error = failure;
      done = true;
      Q_EMIT answered();
    });
  }

  QGeoPositionInfo position;
  QGeoPositionInfoSource::Error error = QGeoPositionInfoSource::NoError;
  // A source may answer inside requestUpdate (access refused at once).
  bool done = false;

 Q_SIGNALS:
  void answered();
};

}  // namespace

// Creates a source just to see whether there is one, and drops it again.
bool QtGeolocation::isAvailable() const {
  const std::unique_ptr<QGeoPositionInfoSource> source(QGeoPositionInfoSource::createDefaultSource(nullptr));
  return source != nullptr;
}

QCoro::Task<QGeoPositionInfo> QtGeolocation::currentPosition(std::chrono::milliseconds timeLimit) {
  std::unique_ptr<QGeoPositionInfoSource> source(QGeoPositionInfoSource::createDefaultSource(nullptr));
  if (!source) {
    throw GeolocationError(GeolocationError::Reason::unavailable, "no position source on this system");
  }
  source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
  // Connected before requestUpdate, so an answer given inside that call is recorded. Declared
  // after source, so it is destroyed first.
  PositionRequest request(source.get());
  source->requestUpdate(static_cast<int>(timeLimit.count()));
  // The source reports a time-out itself; the await's own limit ends the wait for a silent source.
  bool answered = request.done;
  // Awaiting a signal that has already been sent would wait in vain, hence the check of done. An
  // empty result means that timeLimit passed.
  if (!answered) answered = (co_await qCoro(&request, &PositionRequest::answered, timeLimit)).has_value();
  // After an error the position is still default-constructed and so invalid, which leads on to the
  // error cases.
  if (answered && request.position.isValid()) co_return request.position;
  // The source's limit and the await's limit are equal, so either may end the wait; both give the
  // same reason.
  if (!answered || request.error == QGeoPositionInfoSource::UpdateTimeoutError) {
    throw GeolocationError(GeolocationError::Reason::timedOut, "no position fix in time");
  }
  if (request.error == QGeoPositionInfoSource::AccessError) {
    throw GeolocationError(GeolocationError::Reason::denied, "access to the position was denied");
  }
  // What is left is any other source error, or an answer whose position is invalid.
  throw GeolocationError(GeolocationError::Reason::unavailable, "the position source failed");
}

}  // namespace corvel::platform

#include "qt_geolocation.moc"
