#pragma once
// The base of components that rewrite the vertices of the graphic on their object after it built
// them: turning one on or off marks the graphic's vertices for the next rebuild.
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GraphicInterfaces.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class BaseVertexEffect : public UIBehaviour, public IVertexModifier
{
    MANAGED_CLASS(BaseVertexEffect, UIBehaviour)
public:
    // The graphic on this object, looked up again while there is none.
    managed::Ref<Graphic> get_graphic();

    void OnEnable() override;
    void OnDisable() override;

    managed::Ref<Graphic> m_Graphic;
};
}  // namespace ZelvoEngine::UI
