#include "ScriptApi/Events/FixedArgumentCall.h"

#include <array>

namespace ZelvoEngine {

using SharedFixedArgumentCall = FixedArgumentCall<managed::Ref<managed::Object>>;

namespace {
// Value types have instances of their own; every class shares the one body.
managed::Class* InstantiateFixedArgumentCall(const std::vector<managed::Class*>& arguments)
{
    managed::Class* argument = arguments.front();
    if (argument == managed::ClassOf<float>())
        return FixedArgumentCall<float>::StaticClass();
    if (argument == managed::ClassOf<int32_t>())
        return FixedArgumentCall<int32_t>::StaticClass();
    if (argument == managed::ClassOf<bool>())
        return FixedArgumentCall<bool>::StaticClass();
    if (argument->IsValueType() || managed::IsGenericTypeDefinition(argument))
        return nullptr;
    return managed::GetSharedBodyInstance(SharedFixedArgumentCall::StaticClass(), argument);
}

const managed::Class* TypeArgumentOf(managed::Class* built)
{
    std::vector<managed::Class*> arguments = built->GetGenericArguments();
    return arguments.empty() ? managed::Object::StaticClass() : arguments.front();
}
}  // namespace

managed::Class* FixedArgumentCallDefinition()
{
    static managed::Class* s_Definition =
        managed::RegisterGenericDefinition(kEngineImage, "ZelvoEngine", "FixedArgumentCall`1", 1, &InstantiateFixedArgumentCall);
    return s_Definition;
}

SharedFixedArgumentCall::FixedArgumentCall(managed::Class* built, managed::Ref<ZelvoEngine::Object> target, managed::Ref<managed::MethodInfo> method,
                                           managed::Ref<managed::Object> argument)
    : ActionEventCall(managed::Ref<managed::Object>(target), std::move(method),
                      std::array<const managed::Class*, 1>{TypeArgumentOf(built)}.data()),
      fixedArguments(managed::Array<managed::Ref<managed::Object>>::New(1))
{
    fixedArguments->Data()[0] = std::move(argument);
    SetBuiltClass(built);
}

managed::Ref<SharedFixedArgumentCall> SharedFixedArgumentCall::Create(managed::Class* built, managed::Ref<ZelvoEngine::Object> target,
                                                                      managed::Ref<managed::MethodInfo> method,
                                                                      managed::Ref<managed::Object> argument)
{
    return managed::New<SharedFixedArgumentCall>(built, std::move(target), std::move(method), std::move(argument));
}

managed::Ref<SharedFixedArgumentCall> SharedFixedArgumentCall::ForType(managed::Class* type, managed::Ref<ZelvoEngine::Object> target,
                                                                       managed::Ref<managed::MethodInfo> method,
                                                                       managed::Ref<managed::Object> argument)
{
    FixedArgumentCallDefinition();
    return Create(managed::GetSharedBodyInstance(StaticClass(), type), std::move(target), std::move(method), std::move(argument));
}

void SharedFixedArgumentCall::Invoke(const EventArguments&)
{
    ActionEventCall::Invoke(fixedArguments);
}

void SharedFixedArgumentCall::RegisterMembers(managed::ClassBuilder<SharedFixedArgumentCall>& builder)
{
    builder.Serializable();
    MANAGED_NATIVE_FIELD(m_BuiltClass);
    MANAGED_FIELD(fixedArguments).Private();
    MANAGED_CONSTRUCTOR(Create);
}

}  // namespace ZelvoEngine
