#include "Bindings/script/VariantValues.h"

namespace Svc {

bool ValuesEqual(const managed::Ref<Variant>& a, const managed::Ref<Variant>& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    const int32_t kind = a->getType();
    if (kind != b->getType()) return false;
    switch (kind) {
        case 1: return a->getString()->View() == b->getString()->View();
        case 2: return a->getBool() == b->getBool();
        case 3: return a->getInt() == b->getInt();
        case 4: return a->getDouble() == b->getDouble();
        default: return true;  // two variants that hold nothing
    }
}

}  // namespace Svc
