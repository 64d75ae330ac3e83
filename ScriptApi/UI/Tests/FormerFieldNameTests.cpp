// Stored UI fields that were renamed still name their old names, for data written before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/ClassIDs.h"
#include "ScriptApi/UI/Button.h"
#include "ScriptApi/UI/ColorBlock.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"
#include "tools/SceneCompiler/SceneValue.h"
#include "tools/SceneCompiler/ScriptComponentLayout.h"
#include "tools/SceneCompiler/StoredClassLayout.h"
#include "tools/SceneCompiler/StoredFieldEncoder.h"

namespace uitest {
namespace {
using Names = std::vector<std::string>;

// Checks that renamed UI fields can still be found under their earlier names. Two tests ask
// ScriptingFieldFormerNames about single fields found by reflection. The third goes the whole way:
// it describes the MonoBehaviour and Button layouts, parses JSON into a SceneValue, encodes it,
// and takes equal bytes as proof that old and current names reach the same fields. The resolver
// here answers each reference with zero ids, so encoding needs no other objects.
class NoReferences : public SceneReferenceResolver
{
public:
    bool Resolve(const SceneValue&, int32_t& fileID, int32_t& pathID, std::string&) override
    {
        fileID = 0;
        pathID = 0;
        return true;
    }
};
}  // namespace

TEST_F(UITest, TheEventSystemsFirstSelectionAnswersToItsFormerName)
{
    const managed::Field* field = ZelvoEngine::UI::EventSystem::StaticClass()->FindField("m_FirstSelected");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ScriptingFieldFormerNames(field), Names{"m_Selected"});
    // A field that was never renamed answers with an empty list, not with its current name.
    const managed::Field* plain = ZelvoEngine::UI::EventSystem::StaticClass()->FindField("m_DragThreshold");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ScriptingFieldFormerNames(plain), Names{});
}

TEST_F(UITest, ColourBlocksAndTriggerNamesAnswerToEveryFormerName)
{
    // The lists are compared in order, so a field with two former names must report them in the
    // sequence given here. The row with an empty list covers a field without any inside the same
    // block.
    const struct
    {
        managed::Class* klass;
        const char* field;
        Names former;
    } cases[] = {
        {ZelvoEngine::UI::ColorBlock::StaticClass(), "m_NormalColor", {"normalColor"}},
        {ZelvoEngine::UI::ColorBlock::StaticClass(), "m_HighlightedColor", {"m_SelectedColor", "highlightedColor"}},
        {ZelvoEngine::UI::ColorBlock::StaticClass(), "m_PressedColor", {"pressedColor"}},
        {ZelvoEngine::UI::ColorBlock::StaticClass(), "m_DisabledColor", {"disabledColor"}},
        {ZelvoEngine::UI::ColorBlock::StaticClass(), "m_ColorMultiplier", {}},
        {ZelvoEngine::UI::ColorBlock::StaticClass(), "m_FadeDuration", {"fadeDuration"}},
        {ZelvoEngine::UI::AnimationTriggers::StaticClass(), "m_NormalTrigger", {"normalTrigger"}},
        {ZelvoEngine::UI::AnimationTriggers::StaticClass(), "m_HighlightedTrigger", {"m_SelectedTrigger", "highlightedTrigger"}},
        {ZelvoEngine::UI::AnimationTriggers::StaticClass(), "m_PressedTrigger", {"pressedTrigger"}},
        {ZelvoEngine::UI::AnimationTriggers::StaticClass(), "m_DisabledTrigger", {"disabledTrigger"}},
    };
    for (const auto& c : cases)
    {
        const managed::Field* field = c.klass->FindField(c.field);
        // Stops at a field that is not found, so the name lookup below never gets a null; the
        // message tells which row it was.
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(ScriptingFieldFormerNames(field), c.former) << c.field;
    }
}

TEST_F(UITest, AButtonDescribedWithTheFormerNamesOfItsBlocksCompilesAsWithTheCurrentOnes)
{
    // The button's layout is described on top of the behaviour's, so this one has to be filled
    // first.
    StoredClassLayout behaviour;
    std::string message;
    ASSERT_TRUE(DescribeStoredClass(kMonoBehaviourClassID, behaviour, message)) << message;
    StoredClassLayout button;
    ASSERT_TRUE(DescribeScriptComponent(behaviour, ZelvoEngine::UI::Button::StaticClass(), button, message)) << message;
    NoReferences references;
    // Returns an empty string on success and the diagnostics' text otherwise, so comparing with ""
    // prints the reason when encoding fails. A parse error is recorded but does not end the call.
    auto encode = [&](const std::string& json, std::vector<uint8_t>& encoded) {
        SceneValue fields;
        std::string error;
        EXPECT_TRUE(ParseSceneValue(json, "test", fields, error)) << error;
        SceneDiagnostics diagnostics("test");
        // The source holds only addresses, one of them that of the local fields, so it must be
        // used up before this call returns.
        StoredObjectSource source;
        source.tree = &button.tree;
        source.defaults = &button.defaults;
        // Without this table next to the tree and the defaults, the encoder would have no earlier
        // names to match the keys against.
        source.formerNames = &button.formerNames;
        source.fields = &fields;
        source.objectName = "Button";
        return EncodeStoredFields(source, references, diagnostics, encoded) ? std::string() : diagnostics.GetError();
    };
    const std::string colour = R"({"r": 0.25, "g": 0.5, "b": 0.75, "a": 1})";
    auto describe = [&](const char* normal, const char* highlighted, const char* pressed, const char* disabled,
                        const char* fade, const char* normalTrigger, const char* highlightedTrigger,
                        const char* pressedTrigger, const char* disabledTrigger) {
        // Only the inner key names vary; the outer block names and the values are fixed. With
        // "normalColor" first, the text begins {"m_Colors": {"normalColor": {"r": 0.25, and so on.
        // Two results can therefore differ only through how the names were matched.
        return std::string(R"({"m_Colors": {")") + normal + "\": " + colour + ", \"" + highlighted + "\": " + colour +
               ", \"" + pressed + "\": " + colour + ", \"" + disabled + "\": " + colour + ", \"" + fade +
               R"(": 0.5}, "m_AnimationTriggers": {")" + normalTrigger + R"(": "N", ")" + highlightedTrigger +
               R"(": "H", ")" + pressedTrigger + R"(": "P", ")" + disabledTrigger + R"(": "D"}})";
    };
    std::vector<uint8_t> current, selected, older;
    ASSERT_EQ(encode(describe("m_NormalColor", "m_HighlightedColor", "m_PressedColor", "m_DisabledColor",
                              "m_FadeDuration", "m_NormalTrigger", "m_HighlightedTrigger", "m_PressedTrigger",
                              "m_DisabledTrigger"),
                     current),
              "");
    // Rules out an empty success: if the keys were ignored, each encoding would equal the defaults
    // and the comparisons below would hold for nothing.
    EXPECT_NE(current, button.defaults);
    // The highlighted colour and trigger have two former names each. This round uses the
    // m_Selected ones, and the next uses the other pair.
    ASSERT_EQ(encode(describe("normalColor", "m_SelectedColor", "pressedColor", "disabledColor", "fadeDuration",
                              "normalTrigger", "m_SelectedTrigger", "pressedTrigger", "disabledTrigger"),
                     selected),
              "");
    EXPECT_EQ(selected, current);
    ASSERT_EQ(encode(describe("normalColor", "highlightedColor", "pressedColor", "disabledColor", "fadeDuration",
                              "normalTrigger", "highlightedTrigger", "pressedTrigger", "disabledTrigger"),
                     older),
              "");
    EXPECT_EQ(older, current);
    // A name that was never the field's is still refused inside a block.
    std::vector<uint8_t> unknown;
    // Names must match exactly: "m_SelectedColor" was accepted above, while "selectedColor"
    // without its prefix gives an error text.
    EXPECT_NE(encode(R"({"m_Colors": {"selectedColor": {"r": 1, "g": 1, "b": 1, "a": 1}}})", unknown), "");
}
}  // namespace uitest
