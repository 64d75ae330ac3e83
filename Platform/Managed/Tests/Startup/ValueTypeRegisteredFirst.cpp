// A program whose first registered class is a value type: registering it must not
// re-enter the start-up of the built-in classes. Runs alone, so that no other class
// is registered before it.
#include "Platform/Managed/Managed.h"

#include <cstdio>
#include <cstring>

namespace {
struct FirstPair {
    MANAGED_VALUE_TYPE(FirstPair)
    int32_t a;
    float b;
};
}

MANAGED_REGISTER(FirstPair, "StartupTest", "Startup", "FirstPair") {
    MANAGED_FIELD(a);
    MANAGED_FIELD(b);
}

int main() {
    managed::Class* klass = FirstPair::StaticClass();
    const char* parent = klass && klass->GetParent() ? klass->GetParent()->GetName() : "";
    if (std::strcmp(parent, "ValueType") != 0) {
        std::printf("FirstPair's parent is '%s', expected 'ValueType'\n", parent);
        return 1;
    }
    std::printf("1 passed, 0 failed\n");
    return 0;
}
