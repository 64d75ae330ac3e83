#pragma once
// ComponentDescription: applies a component description text to a game object: finds or adds the
// named components (of the object and its named children) and sets their members by name, with
// nested values, lists, arrays held in a property and references into the reader's reference list.
//
// The text is lines of tab-indented words (DescriptionKeywords names them):
//   Object <name>                      the object, whose name must match exactly
//   \tComponent <Namespace.Type>        a component, found or added by its type name
//   \t\tfloat <member> = 2.5            a member line: type word, member name, "=", value
//   \t\tVector3 localPosition           a composite member, its members one level deeper
//   \t\t\tfloat y = 1
//   \tObject <child>                    a child's lines, one level deeper
// Walking is driven by depths: a level goes on while the next line has its depth, so lines left
// unread under a skipped line end the walk. Bad text (a malformed line, a number that does not
// parse, a missing child or reference, lines nested too deep) raises a script-level exception.
#include "Game/Levels/ComponentTextReader.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Bounds.h"

namespace ZelvoEngine
{
class ParticleSystem;
}

namespace Game
{
class ComponentDescription final : public managed::Object
{
    MANAGED_CLASS(ComponentDescription, managed::Object)
public:
    using ObjectRef = managed::Ref<managed::Object>;
    using NameRef = managed::Ref<managed::String>;

    static void Apply(const managed::Ref<ZelvoEngine::GameObject>& object, const managed::Ref<ComponentTextReader>& reader);

    static void ApplyObject(const managed::Ref<ZelvoEngine::GameObject>& object, ComponentTextReader& reader, int32_t depth);
    static void ApplyMembers(const ObjectRef& target, ComponentTextReader& reader, int32_t depth);
    static void ApplyParticleModules(ZelvoEngine::ParticleSystem& particles, ComponentTextReader& reader, int32_t depth);
    static void ApplyComposite(const ObjectRef& target, const NameRef& name, ComponentTextReader& reader, int32_t depth);
    static void SetMember(const ObjectRef& target, NameRef name, const ObjectRef& value);
    static void ApplyList(const ObjectRef& target, const NameRef& name, ComponentTextReader& reader, int32_t depth);
    static void ApplyArrayProperty(const ObjectRef& target, const NameRef& name, ComponentTextReader& reader,
                                   int32_t depth);
    static void ApplyNested(const ObjectRef& value, ComponentTextReader& reader, int32_t depth);
    static ZelvoEngine::Bounds ReadBounds(ComponentTextReader& reader, int32_t depth);
    static ZelvoEngine::Vector3 ReadAxes(ComponentTextReader& reader, int32_t depth);
    static ObjectRef ReadElementValue(ComponentTextReader& reader, int32_t depth);
    // Null for a type without a default here.
    static ObjectRef DefaultValueFor(managed::Class* type);
};
}  // namespace Game
