#pragma once
// ModalDialog: a dialog that the input router stacks while it is enabled: each new one stands in
// front of the one below, and the camera moves in front of the top one.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class ModalDialog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ModalDialog, ZelvoEngine::MonoBehaviour)
public:
    void OnEnable();
    void OnDisable();

    // How far the dialog reaches towards the camera (negative z) from its own z.
    static float DialogExtent(managed::Ref<ModalDialog> dialog);
    // The largest of z less the transform's local z, and the same of each child from there.
    static float DepthExtent(managed::Ref<ZelvoEngine::Transform> transform, float z);
};
}  // namespace Game
