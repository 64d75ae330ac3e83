#pragma once
// Attributes of script classes that the engine asks about (AttributeHelperEngine), and the
// markers of the script API's own members, which only the tools read.
#include "Platform/Managed/Attribute.h"
#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/String.h"

namespace ZelvoEngine {

// A game object may hold only one behaviour of a class so marked.
class DisallowMultipleInclusionAttribute final : public managed::Attribute {
    MANAGED_CLASS(DisallowMultipleInclusionAttribute, managed::Attribute)
};

// Components that a behaviour needs on its game object.
class RequiredComponentsAttribute final : public managed::Attribute {
    MANAGED_CLASS(RequiredComponentsAttribute, managed::Attribute)
public:
    RequiredComponentsAttribute() = default;
    // System.Type objects (Class::GetSystemType); the one-type form sets the first.
    explicit RequiredComponentsAttribute(managed::Object* type0, managed::Object* type1 = nullptr, managed::Object* type2 = nullptr)
        : requiredType0(managed::As<managed::RuntimeType>(type0)),
          requiredType1(managed::As<managed::RuntimeType>(type1)),
          requiredType2(managed::As<managed::RuntimeType>(type2)) {}

    managed::Ref<managed::RuntimeType> requiredType0;
    managed::Ref<managed::RuntimeType> requiredType1;
    managed::Ref<managed::RuntimeType> requiredType2;
};

// Instances of a class so marked run in the editor.
class EditorScriptAttribute final : public managed::Attribute {
    MANAGED_CLASS(EditorScriptAttribute, managed::Attribute)
};

// Where a component appears in the add-component menu ("UI/Button").
class ComponentMenuPathAttribute final : public managed::Attribute {
    MANAGED_CLASS(ComponentMenuPathAttribute, managed::Attribute)
public:
    ComponentMenuPathAttribute() = default;
    explicit ComponentMenuPathAttribute(managed::Ref<managed::String> path, int32_t order = 0)
        : menuPath(std::move(path)), menuOrder(order) {}

    managed::Ref<managed::String> menuPath;
    int32_t menuOrder = 0;
};

// The label of a method in an action menu ("Pop", "Random").
class ActionMenuLabelAttribute final : public managed::Attribute {
    MANAGED_CLASS(ActionMenuLabelAttribute, managed::Attribute)
public:
    ActionMenuLabelAttribute() = default;
    explicit ActionMenuLabelAttribute(managed::Ref<managed::String> text) : label(std::move(text)) {}

    managed::Ref<managed::String> label;
};

// Markers for the tools: a member that is an internal call, one left out of the documentation,
// and one whose generated code is written by hand.
class InternalCallMemberAttribute final : public managed::Attribute {
    MANAGED_CLASS(InternalCallMemberAttribute, managed::Attribute)
};
class HiddenFromDocumentationAttribute final : public managed::Attribute {
    MANAGED_CLASS(HiddenFromDocumentationAttribute, managed::Attribute)
};
class WrittenByHandAttribute final : public managed::Attribute {
    MANAGED_CLASS(WrittenByHandAttribute, managed::Attribute)
};

// A field that is not public but is stored with its object, as the public ones are.
class SerializeField final : public managed::Attribute {
    MANAGED_CLASS(SerializeField, managed::Attribute)
};

// A class whose fields are stored whether public or not.
class SerializePrivateVariables final : public managed::Attribute {
    MANAGED_CLASS(SerializePrivateVariables, managed::Attribute)
};

// A stored field that the tools do not show.
class HideInInspector final : public managed::Attribute {
    MANAGED_CLASS(HideInInspector, managed::Attribute)
};

}  // namespace ZelvoEngine
