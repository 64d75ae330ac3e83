#pragma once
// The script side of a declaration: the call stubs (namespace SvcNative, one per wrapper) and
// the proxy classes (namespace Svc) with their named members and registration blocks.
#include "tools/BindingGenerator/Declaration.h"
#include "tools/BindingGenerator/NativeEmitter.h"

namespace bindgen {

// Throws DeclarationError when a proxy member names a type that no proxy maps.
GeneratedFiles EmitScript(const Declaration& declaration);

}  // namespace bindgen
