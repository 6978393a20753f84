#pragma once
// Stand-ins for members of the data groups: async providers named as places of the group table,
// each answering how many times it has loaded (a load finishes on the next turn, so a reload is
// seen in progress). While a GroupMemberStandIns lives they are bound to their places; it unbinds
// them when it goes.
//
//   GroupMemberStandIns members;
//   auto tables = container.listen(GroupMemberStandIns::provider("tablesStatusProvider"), …);
//   QTRY_COMPARE(members.loads("tablesStatusProvider"), 2);

#include "platform/reactive/provider.h"

#include <QString>
#include <QStringList>

namespace corvel::test {

class GroupMemberStandIns {
 public:
  GroupMemberStandIns();
  ~GroupMemberStandIns();
  GroupMemberStandIns(const GroupMemberStandIns&) = delete;
  GroupMemberStandIns& operator=(const GroupMemberStandIns&) = delete;

  // The names of the stand-ins, each a place in a different group.
  static QStringList names();
  // The stand-in of that name; throws std::logic_error for another name.
  static const platform::FutureProvider<int>& provider(const QString& name);
  // How often it started loading since this object was made.
  int loads(const QString& name) const;
};

}  // namespace corvel::test
