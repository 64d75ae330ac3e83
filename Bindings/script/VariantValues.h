#pragma once
// The equality of two variants, for the pair test of Svc.VariantDict (Contains and Remove of a
// pair): the same kind and the same value. The dictionary hands out a new view on every read,
// so comparing the proxies themselves would never find a stored pair.
#include "Bindings/generated/script/Variant.h"

namespace Svc {

// Null equals only null; otherwise the kinds and then the values of that kind compare (texts
// by their code units, doubles as numbers).
bool ValuesEqual(const managed::Ref<Variant>& a, const managed::Ref<Variant>& b);

}  // namespace Svc
