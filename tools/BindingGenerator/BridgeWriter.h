#pragma once
// A listener bridge Svc.<Service> over its proxy base: the game-facing delegate types, the native
// entries, static handlers and invokers of its callbacks, and the connect of the director.
#include <string>

#include "tools/BindingGenerator/Declaration.h"

namespace bindgen {

class ProxyTable;

// The namespace-level name of a bridge's game-facing delegate type (ServiceTime_GetSucceededHandler),
// which the bridge also names as its nested GetSucceededHandler.
std::string HandlerTypeName(const std::string& service, const std::string& event);

// The bridge's delegate types, before the proxies whose members take them.
void EmitBridgeDelegateTypes(const BoundClass& bound, const ProxyTable& proxies, std::string& header);

// The bridge class: declared into the header, defined and registered into the source.
void EmitBridge(const BoundClass& bound, const ProxyTable& proxies, std::string& header, std::string& source);

}  // namespace bindgen
