#pragma once
// The equality of two asset information records, for the pair test of Svc.AssetsInfoDict
// (Contains and Remove of a pair): every field alike. The dictionary hands out a new view on every
// read, so comparing the proxies themselves would never find a stored pair.
#include "Bindings/generated/script/AssetsInfoDict.h"

namespace Svc {

// Null equals only null; otherwise name, hash, url and size compare.
bool ValuesEqual(const managed::Ref<Assets_Info>& a, const managed::Ref<Assets_Info>& b);

}  // namespace Svc
