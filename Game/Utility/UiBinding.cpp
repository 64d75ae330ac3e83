#include "Game/Utility/UiBinding.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ParamValue, Game::kGameImage, "", "ParamValue")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(parameterType);
    MANAGED_FIELD(typeDisplayName);
    MANAGED_FIELD(parameterName);
    MANAGED_FIELD(stringValue);
    MANAGED_FIELD(intValue);
    MANAGED_FIELD(boolValue);
}

MANAGED_REGISTER(Game::UiBinding, Game::kGameImage, "", "UiBinding")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(target);
    MANAGED_FIELD(componentName);
    MANAGED_FIELD(methodName);
    MANAGED_FIELD(parameters);
}

namespace Game
{
void UiBinding::Construct() { parameters = managed::New<managed::List<managed::Ref<ParamValue>>>(); }

void UiBinding::ThrowNoArgument(int32_t index)
{
    const managed::Ref<managed::String> message = MANAGED_STR("No text argument ") + managed::Int32::ToString(index) +
                                                  MANAGED_STR(" in the binding of method ") +
                                                  (methodName.IsNull() ? managed::String::New(u"") : methodName);
    managed::Throw(managed::Ref<managed::Exception>(managed::New<managed::ArgumentException>(message)));
}
}  // namespace Game
