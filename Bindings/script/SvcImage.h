#pragma once
// The image (assembly) that the binding's script-level classes (namespace "Svc") register in.
namespace Svc {

inline constexpr const char* kSvcImage = "SvcBindings";

}  // namespace Svc
