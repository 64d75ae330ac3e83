#pragma once
// The delegate types of script events: EventAction<> takes nothing, EventAction<T0> to
// EventAction<T0, T1, T2, T3> take their arguments; none returns anything.
#include "Platform/Managed/Delegate.h"

namespace ZelvoEngine {

template <class... T>
using EventAction = managed::Delegate<void(T...)>;

}  // namespace ZelvoEngine
