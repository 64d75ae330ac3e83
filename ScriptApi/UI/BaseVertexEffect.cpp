/*
 * Marks the graphic's vertices dirty when the effect is turned on or off, so that the next rebuild
 * runs with or without it. Both hooks find the graphic through get_graphic, which caches it.
 */
#include "ScriptApi/UI/BaseVertexEffect.h"

MANAGED_REGISTER(ZelvoEngine::UI::BaseVertexEffect, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "BaseVertexEffect")
{
    builder.Abstract();
    builder.template Implements<ZelvoEngine::UI::IVertexModifier>();
    MANAGED_FIELD(m_Graphic).Private().NotSerialized();
    MANAGED_METHOD(get_graphic);
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
}

namespace ZelvoEngine::UI
{
managed::Ref<Graphic> BaseVertexEffect::get_graphic()
{
    if (m_Graphic.IsNull())
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseVertexEffect::OnEnable()
{
    UIBehaviour::OnEnable();
    // An object without a graphic is accepted: the effect then has nothing to mark.
    if (managed::Ref<Graphic> graphic = get_graphic(); ZelvoEngine::Object::op_Implicit(graphic.Get()))
        graphic->SetVerticesDirty();
}

void BaseVertexEffect::OnDisable()
{
    // The vertices already built still carry this effect, so they are marked here too.
    if (managed::Ref<Graphic> graphic = get_graphic(); ZelvoEngine::Object::op_Implicit(graphic.Get()))
        graphic->SetVerticesDirty();
    UIBehaviour::OnDisable();
}
}  // namespace ZelvoEngine::UI
