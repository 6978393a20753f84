#pragma once
// The one road of joining a store with an invite code: the invite is previewed and accepted, the
// join is asked for, and when the store needs a phone number first the person is asked for it
// once and the join is tried once more. The session then belongs to the new workplace.
//
// `context` is the view that started the join; its container gives the session and the API.
// Failures reach the caller: JoinCancelledException for a quiet end (declined, the phone prompt
// closed, the view gone before a dialog), else the request's error (shown with
// inviteErrorMessage).

#include "app/auth/join_store_result.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvel {

// Previews the invite, shows it and joins when accepted.
[[nodiscard]] QCoro::Task<JoinStoreResult> joinStoreWithPreview(QPointer<QWidget> context, QString code);
// Joins; on PHONE_REQUIRED_TO_JOIN asks for the phone (while the view is there) and joins again.
[[nodiscard]] QCoro::Task<JoinStoreResult> joinStoreAskingPhone(QPointer<QWidget> context, QString code);

}  // namespace corvel
