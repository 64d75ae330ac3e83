// LayerMask: layer names and indices, over the tag manager's layer-name table.
#include <cstdint>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace layermaskcalls_detail
{
// The index is not range-checked here. The name table decides what an unused or out-of-range layer
// gives.
managed::Ref<managed::String> LayerMask_LayerToName(int32_t layer)
{
    return CreateScriptingString(LayerIndexToName(layer));
}

// The reverse lookup. Whatever index the table gives for an unknown name goes back to the script
// unchanged.
int32_t LayerMask_NameToLayer(managed::String* name)
{
    return LayerNameToIndex(ScriptingStringToCpp(name));
}
}  // namespace layermaskcalls_detail

using namespace layermaskcalls_detail;

void RegisterLayerMaskCalls()
{
    RegisterInternalCall("ZelvoEngine.LayerMask::LayerToName", &LayerMask_LayerToName);
    RegisterInternalCall("ZelvoEngine.LayerMask::NameToLayer", &LayerMask_NameToLayer);
}
