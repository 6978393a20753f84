#pragma once
// One running instance per user. The first start claims it; a later start hands its request over to
// the running instance (bring the window forward) and ends.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace corvel::runner {

class SingleInstance {
 public:
  enum class Outcome { firstInstance, handedOff };  // handedOff: the caller exits 0
  virtual ~SingleInstance() = default;
  // Called once at start with the arguments (program path dropped).
  virtual Outcome claim(const QStringList& arguments) = 0;
  // First instance: called on the UI thread when a later start asks the window to come forward.
  std::function<void()> onActivateRequested;
};

// The default key of the instance: "Pemdax.CorvelStaff.SingleInstance", unless the environment
// variable CORVEL_SINGLE_INSTANCE_KEY names another (tests, so they never meet a real instance).
QString singleInstanceKey();

std::unique_ptr<SingleInstance> createSingleInstance(const QString& key);  // per platform

}  // namespace corvel::runner
