/*
 * Header-only doubles whose whole state sits in public fields. A test sets the answer fields, the
 * app calls the overrides, and those that take a request append it to a list in call order for the
 * test to read afterwards. Nothing here empties a list or resets an answer, so both carry over
 * from one step of a test to the next.
 */
#pragma once
// Fakes of the small platform services: each records what the app asked and answers what a test set.

#include "platform/services/audio_player.h"
#include "platform/services/connectivity.h"
#include "platform/services/file_selector.h"
#include "platform/services/geolocation.h"
#include "platform/services/link_opener.h"
#include "platform/services/screen_info.h"
#include "platform/services/sharing.h"

#include <QList>
#include <QUrl>
#include <exception>
#include <stdexcept>
#include <variant>

namespace corvel::test {

class FakeAudioPlayer final : public platform::AudioPlayer {
 public:
  void play(const QUrl& source) override { played.append(source); }
  void preload(const QUrl& source) override { preloaded.append(source); }
  QList<QUrl> played;
  QList<QUrl> preloaded;
};

class FakeConnectivity final : public platform::Connectivity {
  Q_OBJECT
 public:
  bool isOnline() const override { return online; }
  // Changes the state and tells, as the system would.
  void setOnline(bool value) {
    // Setting the state it already has emits nothing: on a new fake, setOnline(true) is silent and
    // setOnline(false) signals once.
    if (value == online) return;
    // Stored before the signal goes out, so that a slot which calls isOnline() reads the new
    // state.
    online = value;
    Q_EMIT onlineChanged(value);
  }
  bool online = true;
};

class FakeFileSelector final : public platform::FileSelector {
 public:
  // Answers the next picks with nextFile (nothing: the user cancels), or throws readFailure as
  // the selector does for a file it cannot read.
  [[nodiscard]] QCoro::Task<std::optional<platform::SelectedFile>> openFile(QString title,
                                                                            QStringList nameFilters) override {
    // Recorded before the failure check, so a pick that throws still counts as a request.
    requests.append(nameFilters);
    // Inside a coroutine the exception is kept in the task and comes out where the caller awaits
    // it, not at the call.
    if (!readFailure.isEmpty()) throw std::runtime_error(readFailure.toStdString());
    co_return std::optional<platform::SelectedFile>(nextFile);
  }
  std::optional<platform::SelectedFile> nextFile;
  QString readFailure;
  QList<QStringList> requests;
};

class FakeGeolocation final : public platform::Geolocation {
 public:
  [[nodiscard]] QCoro::Task<QGeoPositionInfo> currentPosition(std::chrono::milliseconds timeLimit) override {
    timeLimits.append(timeLimit);
    // The failure stays set until the test resets it, so each later call fails as well.
    if (failure) throw platform::GeolocationError(*failure, "fake geolocation failure");
    co_return QGeoPositionInfo(position);
  }
  // The time stamp is taken when the fake is made, not when a position is asked for.
  QGeoPositionInfo position{QGeoCoordinate(10.7769, 106.7009), QDateTime::currentDateTimeUtc()};
  std::optional<platform::GeolocationError::Reason> failure;
  QList<std::chrono::milliseconds> timeLimits;
};

class FakeScreenInfo final : public platform::ScreenInfo {
 public:
  platform::DisplayInfo primaryDisplay() const override { return display; }
  // The rectangle is 40 pixels shorter than the full height of 1080, so a mix-up of the two shows
  // in a test's numbers.
  platform::DisplayInfo display{QSize(1920, 1080), QRect(0, 0, 1920, 1040), 1.0};
};

class FakeSharing final : public platform::Sharing {
 public:
  void shareText(const QString& text) override { shared.append(text); }
  QStringList shared;
};

class FakeLinkOpener final : public platform::LinkOpener {
 public:
  bool openUrl(const QUrl& url) override {
    opened.append(url);
    return opens;
  }
  QList<QUrl> opened;
  bool opens = true;
};

}  // namespace corvel::test
