#pragma once
// Runs a call on the next pass of the event pump, on the pumping thread,
// unless the object it belongs to is gone by then. Used on that thread only.

#include <functional>

namespace lang {
class Object;
}

namespace svc {
namespace ads {

void postWhileAlive(lang::Object& owner, const std::function<void()>& call);

}
}
