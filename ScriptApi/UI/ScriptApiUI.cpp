#include "ScriptApi/UI/ScriptApiUI.h"

#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/BaseRaycaster.h"
#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/RaycasterManager.h"
#include "ScriptApi/UI/UIBehaviour.h"

const std::vector<managed::Class*>& RegisterScriptApiUIClasses()
{
    using namespace ZelvoEngine::UI;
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
    };
    return s_Classes;
}
