/*
 * Gathers the managed classes of the UI script API into one list that the rest of the program can
 * walk. The first call to the function asks each listed type for its class and stores the pointers
 * in order; later calls hand back the same list without asking again. The headers are all needed
 * here because each entry calls a static member of its type, names a nested type such as
 * Slider::Direction, or instantiates a template on it, and a forward declaration is not enough for
 * a member or nested name.
 */
#include "ScriptApi/UI/ScriptApiUI.h"

#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/BaseRaycaster.h"
#include "ScriptApi/UI/AspectRatioFitter.h"
#include "ScriptApi/UI/BaseVertexEffect.h"
#include "ScriptApi/UI/Button.h"
#include "ScriptApi/UI/CanvasScaler.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/ColorBlock.h"
#include "ScriptApi/UI/ColorTween.h"
#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/ContentSizeFitter.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/EventTrigger.h"
#include "ScriptApi/UI/FontData.h"
#include "ScriptApi/UI/FontUpdateTracker.h"
#include "ScriptApi/UI/CanvasListPool.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GridLayoutGroup.h"
#include "ScriptApi/UI/HorizontalLayoutGroup.h"
#include "ScriptApi/UI/HorizontalOrVerticalLayoutGroup.h"
#include "ScriptApi/UI/GraphicInterfaces.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/GraphicRegistry.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/LayoutGroup.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/LayoutUtility.h"
#include "ScriptApi/UI/Mask.h"
#include "ScriptApi/UI/MaskInterfaces.h"
#include "ScriptApi/UI/MaskableGraphic.h"
#include "ScriptApi/UI/Misc.h"
#include "ScriptApi/UI/MouseState.h"
#include "ScriptApi/UI/Outline.h"
#include "ScriptApi/UI/Physics2DRaycaster.h"
#include "ScriptApi/UI/PhysicsRaycaster.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/PointerInputModule.h"
#include "ScriptApi/UI/PositionAsUV1.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/RawImage.h"
#include "ScriptApi/UI/RaycasterManager.h"
#include "ScriptApi/UI/ScrollRect.h"
#include "ScriptApi/UI/Scrollbar.h"
#include "ScriptApi/UI/Selectable.h"
#include "ScriptApi/UI/SelectableNavigation.h"
#include "ScriptApi/UI/Shadow.h"
#include "ScriptApi/UI/Slider.h"
#include "ScriptApi/UI/SpriteState.h"
#include "ScriptApi/UI/StandaloneInputModule.h"
#include "ScriptApi/UI/StencilMaterial.h"
#include "ScriptApi/UI/Text.h"
#include "ScriptApi/UI/Toggle.h"
#include "ScriptApi/UI/ToggleGroup.h"
#include "ScriptApi/UI/TouchInputModule.h"
#include "ScriptApi/UI/TweenDriver.h"
#include "ScriptApi/UI/UIBehaviour.h"
#include "ScriptApi/UI/VerticalLayoutGroup.h"

// The caller gets a const reference to a list that lives until static destruction, so it can keep
// the reference but cannot add to the list. The vector holds plain pointers and does not own the
// classes, so destroying it deletes none of them. A new UI type takes two changes in step: its
// header among the includes above and an entry in the list below. Leaving out the entry still
// compiles, and the type is then simply absent from the result. The function sits in the global
// namespace, so the using directive inside it keeps the short UI names local to its body.
const std::vector<managed::Class*>& RegisterScriptApiUIClasses()
{
    using namespace ZelvoEngine::UI;
    // A function-local static is filled once, on the first call, even when several threads arrive
    // together. Filling it must not lead back into this function, as re-entering it during
    // initialization is undefined. Enums and value types such as InputButton and RaycastResult go
    // through ClassOf, as do several interfaces, while class types use their own StaticClass. Each
    // template instantiation is a type of its own and needs its own entry, as with
    // IndexedCollection for canvas elements and for graphics. Bases shown here come before what
    // derives from them: BaseInputModule before PointerInputModule, MaskableGraphic before
    // RawImage.
    static const std::vector<managed::Class*> s_Classes = {
        UIBehaviour::StaticClass(),
        ComponentListPool::StaticClass(),
        InstancePool<ComponentListPool::ComponentList>::StaticClass(),
        IEventSystemHandler::StaticClass(),
        IPointerEnterHandler::StaticClass(),
        IPointerExitHandler::StaticClass(),
        IPointerDownHandler::StaticClass(),
        IPointerUpHandler::StaticClass(),
        IPointerClickHandler::StaticClass(),
        IInitializePotentialDragHandler::StaticClass(),
        IBeginDragHandler::StaticClass(),
        IDragHandler::StaticClass(),
        IEndDragHandler::StaticClass(),
        IDropHandler::StaticClass(),
        IScrollHandler::StaticClass(),
        IUpdateSelectedHandler::StaticClass(),
        ISelectHandler::StaticClass(),
        IDeselectHandler::StaticClass(),
        IMoveHandler::StaticClass(),
        ISubmitHandler::StaticClass(),
        ICancelHandler::StaticClass(),
        BaseEventData::StaticClass(),
        AxisEventData::StaticClass(),
        managed::ClassOf<MoveDirection>(),
        PointerEventData::StaticClass(),
        managed::ClassOf<InputButton>(),
        managed::ClassOf<RaycastResult>(),
        EventDispatch::StaticClass(),
        InstancePool<EventDispatch::HandlerList>::StaticClass(),
        InstancePool<EventDispatch::TransformList>::StaticClass(),
        BaseRaycaster::StaticClass(),
        RaycasterManager::StaticClass(),
        EventSystem::StaticClass(),
        BaseInputModule::StaticClass(),
        PhysicsRaycaster::StaticClass(),
        Physics2DRaycaster::StaticClass(),
        managed::ClassOf<FramePressState>(),
        MouseButtonEventData::StaticClass(),
        ButtonState::StaticClass(),
        MouseState::StaticClass(),
        PointerInputModule::StaticClass(),
        managed::ClassOf<StandaloneInputModule::InputMode>(),
        StandaloneInputModule::StaticClass(),
        TouchInputModule::StaticClass(),
        managed::ClassOf<EventTriggerType>(),
        TriggerEvent::StaticClass(),
        EventTriggerEntry::StaticClass(),
        EventTrigger::StaticClass(),
        managed::ClassOf<CanvasUpdate>(),
        managed::ClassOf<ICanvasElement>(),
        CanvasUpdateRegistry::StaticClass(),
        IndexedCollection<managed::Ref<ICanvasElement>>::StaticClass(),
        managed::ClassOf<ColorBlock>(),
        AnimationTriggers::StaticClass(),
        managed::ClassOf<ColorTweenMode>(),
        ColorTweenCallback::StaticClass(),
        managed::ClassOf<ColorTween>(),
        TweenDriver<ColorTween>::StaticClass(),
        managed::ClassOf<ILayoutElement>(),
        managed::ClassOf<ILayoutController>(),
        managed::ClassOf<ILayoutGroup>(),
        managed::ClassOf<ILayoutSelfController>(),
        managed::ClassOf<ILayoutIgnorer>(),
        LayoutRebuilder::StaticClass(),
        LayoutUtility::StaticClass(),
        LayoutElement::StaticClass(),
        LayoutGroup::StaticClass(),
        HorizontalOrVerticalLayoutGroup::StaticClass(),
        HorizontalLayoutGroup::StaticClass(),
        VerticalLayoutGroup::StaticClass(),
        managed::ClassOf<GridLayoutGroup::Corner>(),
        managed::ClassOf<GridLayoutGroup::Axis>(),
        managed::ClassOf<GridLayoutGroup::Constraint>(),
        GridLayoutGroup::StaticClass(),
        managed::ClassOf<ContentSizeFitter::FitMode>(),
        ContentSizeFitter::StaticClass(),
        managed::ClassOf<AspectRatioFitter::AspectMode>(),
        AspectRatioFitter::StaticClass(),
        managed::ClassOf<CanvasScaler::ScaleMode>(),
        managed::ClassOf<CanvasScaler::ScreenMatchMode>(),
        managed::ClassOf<CanvasScaler::Unit>(),
        CanvasScaler::StaticClass(),
        CanvasListPool::StaticClass(),
        InstancePool<CanvasListPool::CanvasList>::StaticClass(),
        managed::ClassOf<IMaterialModifier>(),
        managed::ClassOf<IVertexModifier>(),
        managed::ClassOf<IGraphicEnabledDisabled>(),
        Graphic::StaticClass(),
        InstancePool<Graphic::VertexList>::StaticClass(),
        GraphicRegistry::StaticClass(),
        IndexedCollection<managed::Ref<Graphic>>::StaticClass(),
        managed::ClassOf<BlockingObjects>(),
        GraphicRaycaster::StaticClass(),
        managed::ClassOf<IMask>(),
        managed::ClassOf<IMaskable>(),
        Misc::StaticClass(),
        MatEntry::StaticClass(),
        StencilMaterial::StaticClass(),
        MaskableGraphic::StaticClass(),
        Mask::StaticClass(),
        managed::ClassOf<ImageType>(),
        managed::ClassOf<FillMethod>(),
        Image::StaticClass(),
        RawImage::StaticClass(),
        managed::ClassOf<SelectableNavigationMode>(),
        managed::ClassOf<SelectableNavigation>(),
        managed::ClassOf<SpriteState>(),
        managed::ClassOf<SelectableTransition>(),
        managed::ClassOf<SelectionState>(),
        Selectable::StaticClass(),
        ButtonClickedEvent::StaticClass(),
        Button::StaticClass(),
        managed::ClassOf<ToggleTransition>(),
        ToggleEvent::StaticClass(),
        Toggle::StaticClass(),
        ToggleGroup::StaticClass(),
        managed::ClassOf<Slider::Direction>(),
        managed::ClassOf<Slider::Axis>(),
        SliderEvent::StaticClass(),
        Slider::StaticClass(),
        managed::ClassOf<Scrollbar::Direction>(),
        managed::ClassOf<Scrollbar::Axis>(),
        ScrollEvent::StaticClass(),
        Scrollbar::StaticClass(),
        managed::ClassOf<ScrollRect::MovementType>(),
        ScrollRectEvent::StaticClass(),
        ScrollRect::StaticClass(),
        BaseVertexEffect::StaticClass(),
        Shadow::StaticClass(),
        Outline::StaticClass(),
        PositionAsUV1::StaticClass(),
        FontData::StaticClass(),
        FontUpdateTracker::StaticClass(),
        Text::StaticClass(),
    };
    // Returning by reference avoids copying the list and gives the same vector on each call. It
    // does not change after its initialization, so indices and iterators into it stay valid
    // between calls, and the order is that of the entries above. Code that runs from static
    // destructors must not rely on it, since the vector itself may already be destroyed by then.
    return s_Classes;
}
