#pragma once
// Interaction states as test data: the meta-type that data rows need and a short way to write a set.

#include "app/ui/interaction_state.h"

#include <QMetaType>
#include <initializer_list>

Q_DECLARE_METATYPE(corvel::InteractionStates)

namespace corvel::test {

inline InteractionStates S(std::initializer_list<InteractionState> states) {
  InteractionStates set;
  for (InteractionState s : states) set |= s;
  return set;
}

}  // namespace corvel::test
