/*
 * Compares two asset records by content through their getters.
 */
#include "Bindings/script/AssetsInfoValues.h"

namespace Svc {

bool ValuesEqual(const managed::Ref<Assets_Info>& a, const managed::Ref<Assets_Info>& b) {
    // A single null gives false; past this line both records can be read.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    return a->get_name()->View() == b->get_name()->View() && a->get_hash()->View() == b->get_hash()->View() &&
           a->get_url()->View() == b->get_url()->View() && a->get_size() == b->get_size();
}

}  // namespace Svc
