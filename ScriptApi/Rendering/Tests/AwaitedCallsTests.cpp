// Classes whose engine side comes later (text meshes, fonts, screen-space GUI elements, legacy
// particles, line renderers): their members reach calls registered under the real names here, a call
// nothing registered raises the named error, and the font notification runs without engine help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "ScriptApi/Core/GUIElements.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/ParticleEmitter.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/ManagedExceptions.h"

namespace awaitedcallstests
{
// The log that the registered functions and font handlers write to, in call order. As a
// function-local static it is built on first use, and callers get a reference, so they can append
// to it or clear it.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

// Backs the text of every TextMesh in these tests, because the functions below ignore which object
// calls them. The fixture does not reset it, so a test has to set the text before reading it.
std::string s_Text;
// Only the addresses of these two keys are used, as the first argument of FromCallable. They are
// separate objects, so the addresses differ although both hold 0.
const int s_EventKey = 0;
const int s_CallbackKey = 0;
ColorRGBA s_Color;

managed::Ref<managed::Object> TextMesh_get_text(managed::Object*) { return CreateScriptingString(s_Text.c_str()); }
void TextMesh_set_text(managed::Object*, managed::String* text) { s_Text = ScriptingStringToCpp(text); }
void TextMesh_get_color(managed::Object*, ColorRGBA* color) { *color = s_Color; }
void TextMesh_set_color(managed::Object*, ColorRGBA* color) { s_Color = *color; }
void ParticleEmitter_set_emit(managed::Object*, bool emit) { Heard().push_back(emit ? "emit" : "stop"); }
void GUIText_SetPixelOffset(managed::Object*, Vector2f* offset)
{
    // The casts to int keep the log short: 3 and -4 give "offset 3,-4", where std::to_string of a
    // float would add six decimals.
    Heard().push_back("offset " + std::to_string(int(offset->x)) + "," + std::to_string(int(offset->y)));
}
void GUIText_set_anchor(managed::Object*, int32_t anchor) { Heard().push_back("anchor " + std::to_string(anchor)); }

class AwaitedCallsTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so this runs before every test body.
    AwaitedCallsTest()
    {
        StartRenderingTestEngine();
        // The static's initialiser runs once per process, so the functions are registered by the
        // first fixture and not again by later ones.
        static bool s_Registered = [] {
            RegisterInternalCall("ZelvoEngine.TextMesh::get_text", &TextMesh_get_text);
            RegisterInternalCall("ZelvoEngine.TextMesh::set_text", &TextMesh_set_text);
            RegisterInternalCall("ZelvoEngine.TextMesh::INTERNAL_get_color", &TextMesh_get_color);
            RegisterInternalCall("ZelvoEngine.TextMesh::INTERNAL_set_color", &TextMesh_set_color);
            RegisterInternalCall("ZelvoEngine.ParticleEmitter::set_emit", &ParticleEmitter_set_emit);
            RegisterInternalCall("ZelvoEngine.GUIText::INTERNAL_CALL_Internal_SetPixelOffset", &GUIText_SetPixelOffset);
            RegisterInternalCall("ZelvoEngine.GUIText::set_anchor", &GUIText_set_anchor);
            return true;
        }();
        (void)s_Registered;
        // The log outlives a single test; without this, entries of an earlier test would show up
        // in the exact comparisons.
        Heard().clear();
    }
};

// Each setter is checked by what its registered function recorded: text and colour through the
// stored values, the rest through the log.
TEST_F(AwaitedCallsTest, MembersReachTheCallsOfTheirNames)
{
    auto mesh = managed::New<ZelvoEngine::TextMesh>();
    mesh->set_text(managed::String::FromUtf8("Level 3"));
    EXPECT_EQ(mesh->get_text()->ToUtf8(), "Level 3");
    mesh->set_color(ZelvoEngine::Color(0.5f, 0.25f, 1, 1));
    // 0.25 has an exact binary form, so comparing the floats for equality is sound.
    EXPECT_EQ(mesh->get_color().g, 0.25f);

    auto emitter = managed::New<ZelvoEngine::ParticleEmitter>();
    emitter->set_emit(true);
    auto text = managed::New<ZelvoEngine::GUIText>();
    text->set_pixelOffset(ZelvoEngine::Vector2(3, -4));
    text->set_anchor(ZelvoEngine::TextAnchor::LowerRight);
    // The two text mesh setters add nothing to the log, so it holds three entries; LowerRight
    // arrives as the number 8.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"emit", "offset 3,-4", "anchor 8"}));

    ZelvoEngine::Particle particle;
    particle.set_energy(2);
    particle.set_startEnergy(4);
    // 2 / 4 gives exactly 0.5, with the energy read from the field and the start energy through
    // its getter.
    EXPECT_EQ(particle.m_Energy / particle.get_startEnergy(), 0.5f);
}

// Still awaited: the terrain registers it once it is built.
const InternalCall<void(managed::Object*, managed::Object*)> s_SetTerrainData(
    "ZelvoEngine.TerrainCollider::set_terrainData(ZelvoEngine.TerrainData)");

TEST_F(AwaitedCallsTest, ACallNothingRegisteredRaisesTheNamedError)
{
    // Creating the InternalCall object at start-up raised nothing; the error comes when it is
    // called. The null arguments do not matter, since no function is there to receive them.
    EXPECT_MANAGED_THROW(s_SetTerrainData(nullptr, nullptr), ZelvoEngine::ZelvoException);
    // A second call fails in the same way, and the message carries the full name with its
    // parameter list.
    EXPECT_EQ(testsupport::ThrownMessage([&] { s_SetTerrainData(nullptr, nullptr); }),
              "Internal call ZelvoEngine.TerrainCollider::set_terrainData(ZelvoEngine.TerrainData) could not be resolved");
}

// Invokes the rebuild three times: with no listener, with both the event handler and the font's
// callback, and with the callback alone.
TEST_F(AwaitedCallsTest, ARebuiltFontTellsTheEventThenItsOwnCallback)
{
    using ZelvoEngine::Font;
    auto font = managed::New<Font>();
    Font::InvokeTextureRebuilt_Internal(font);  // nobody listens: nothing happens

    // The lambda holds its own reference to the font and compares pointers, so it tells whether
    // the very same object arrived. The handler is kept in a variable because the same one is
    // needed for the removal.
    auto handler = Font::TextureRebuiltHandler::FromCallable(&s_EventKey, [font](managed::Ref<Font> rebuilt) {
        Heard().push_back(rebuilt.Get() == font.Get() ? "event with the font" : "event with another font");
    });
    Font::add_textureRebuilt(handler);
    font->textureRebuildCallback = Font::TextureRebuildCallback::FromCallable(&s_CallbackKey, [] { Heard().push_back("callback"); });
    Font::InvokeTextureRebuilt_Internal(font);
    Font::remove_textureRebuilt(handler);
    Font::InvokeTextureRebuilt_Internal(font);
    // The first invocation leaves no entry, the second leaves the event and then the callback, and
    // the third leaves only the callback, because the handler was removed by then.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"event with the font", "callback", "callback"}));
    // Empties the field so that the font does not keep the callback after the test.
    font->textureRebuildCallback = {};
}
}  // namespace awaitedcallstests
