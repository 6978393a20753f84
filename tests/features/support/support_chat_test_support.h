#pragma once
// What the support chat's tests change in the stand-in's conversation of the demo staff member.

#include "devservice/dev_service.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

namespace corvel::support_test {

inline constexpr char demoInbox[] = "inbox-demo";
inline constexpr char currentSession[] = "inbox-demo-s3";

nlohmann::json& supportData(devservice::DevService& service);
// A message of the demo conversation, the newest of all; a staff message unless fromPlatform.
void addSupportMessage(devservice::DevService& service, const QString& id, const QString& sessionId,
                       bool fromPlatform = true, const QString& clientRequestId = {});
// Adds a session numbered after the newest, open unless resolvedAt is given.
void addSupportSession(devservice::DevService& service, const QString& id, int seq,
                       const QDateTime& resolvedAt = {}, const QString& resolvedBy = {});
// The newest session of the demo conversation resolved at `when` by `by`.
void resolveCurrentSession(devservice::DevService& service, const QDateTime& when, const QString& by = {});
// Keeps only the newest session and its messages.
void keepOnlyCurrentSession(devservice::DevService& service);
// The demo staff member without a person: every route of the conversation answers NO_IDENTITY.
void dropDemoPerson(devservice::DevService& service);
// The ids of the conversation's messages, the newest first, of one session or of all.
QStringList storedMessageIds(devservice::DevService& service, const QString& sessionId = {});

}  // namespace corvel::support_test
