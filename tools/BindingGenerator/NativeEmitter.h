#pragma once
// The native side of a declaration: a header with the binding service classes and the
// wrappers' prototypes, and a source with the service classes' members and the wrappers.
#include <string>

#include "tools/BindingGenerator/Declaration.h"

namespace bindgen {

struct GeneratedFiles {
    std::string header;
    std::string source;
};

GeneratedFiles EmitNative(const Declaration& declaration);

}  // namespace bindgen
