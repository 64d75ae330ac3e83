/*
 * Passes the script-facing text mesh properties on to engine calls that are named by their full
 * managed signature, and registers the methods under their script names. Text and font cross the
 * boundary as plain objects and are cast to their type on return; offset, character size and line
 * spacing pass through unchanged. Colour takes a longer path: get_color and set_color go through
 * the INTERNAL_ pair, which converts between the script's Color and the engine's ColorRGBA.
 * Nothing is cached here, so a read asks the engine.
 */
#include "ScriptApi/Rendering/TextMesh.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using Self = managed::Object*;

// The string carries the managed parameter types and the template argument the C++ ones. They are
// written separately, so a change to one has to be repeated in the other.
const InternalCall<managed::Ref<managed::Object>(Self)> s_TextMeshGetText("ZelvoEngine.TextMesh::get_text()");
const InternalCall<void(Self, managed::String*)> s_TextMeshSetText("ZelvoEngine.TextMesh::set_text(System.String)");
const InternalCall<managed::Ref<managed::Object>(Self)> s_TextMeshGetFont("ZelvoEngine.TextMesh::get_font()");
const InternalCall<void(Self, managed::Object*)> s_TextMeshSetFont("ZelvoEngine.TextMesh::set_font(ZelvoEngine.Font)");
const InternalCall<void(Self, float)> s_TextMeshSetOffsetZ("ZelvoEngine.TextMesh::set_offsetZ(System.Single)");
const InternalCall<float(Self)> s_TextMeshGetCharacterSize("ZelvoEngine.TextMesh::get_characterSize()");
const InternalCall<void(Self, float)> s_TextMeshSetCharacterSize("ZelvoEngine.TextMesh::set_characterSize(System.Single)");
const InternalCall<float(Self)> s_TextMeshGetLineSpacing("ZelvoEngine.TextMesh::get_lineSpacing()");
const InternalCall<void(Self, float)> s_TextMeshSetLineSpacing("ZelvoEngine.TextMesh::set_lineSpacing(System.Single)");
// Both colour calls take a pointer, matching the by-reference Color& in their names; the getter
// returns nothing and delivers its result through it.
const InternalCall<void(Self, ColorRGBA*)> s_TextMeshGetColor("ZelvoEngine.TextMesh::INTERNAL_get_color(ZelvoEngine.Color&)");
const InternalCall<void(Self, ColorRGBA*)> s_TextMeshSetColor("ZelvoEngine.TextMesh::INTERNAL_set_color(ZelvoEngine.Color&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::TextMesh, ZelvoEngine::kEngineImage, "ZelvoEngine", "TextMesh")
{
    builder.Sealed();
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(set_text);
    MANAGED_METHOD(get_font);
    MANAGED_METHOD(set_font);
    MANAGED_METHOD(set_offsetZ);
    MANAGED_METHOD(get_characterSize);
    MANAGED_METHOD(set_characterSize);
    MANAGED_METHOD(get_lineSpacing);
    MANAGED_METHOD(set_lineSpacing);
    MANAGED_METHOD(get_color);
    MANAGED_METHOD(set_color);
    MANAGED_METHOD(INTERNAL_get_color);
    MANAGED_METHOD(INTERNAL_set_color);
}

namespace ZelvoEngine
{
managed::Ref<managed::String> TextMesh::get_text() { return managed::Cast<managed::String>(s_TextMeshGetText(this)); }
void TextMesh::set_text(managed::Ref<managed::String> value) { s_TextMeshSetText(this, value.Get()); }
managed::Ref<Font> TextMesh::get_font() { return managed::Cast<Font>(s_TextMeshGetFont(this)); }
void TextMesh::set_font(managed::Ref<Font> value) { s_TextMeshSetFont(this, value.Get()); }
void TextMesh::set_offsetZ(float value) { s_TextMeshSetOffsetZ(this, value); }
float TextMesh::get_characterSize() { return s_TextMeshGetCharacterSize(this); }
void TextMesh::set_characterSize(float value) { s_TextMeshSetCharacterSize(this, value); }
float TextMesh::get_lineSpacing() { return s_TextMeshGetLineSpacing(this); }
void TextMesh::set_lineSpacing(float value) { s_TextMeshSetLineSpacing(this, value); }

Color TextMesh::get_color()
{
    // Needs a defined value, because INTERNAL_get_color converts the incoming colour before the
    // engine overwrites it.
    Color color(0, 0, 0, 0);
    INTERNAL_get_color(&color);
    return color;
}

// The parameter is a copy, so taking its address never exposes the caller's colour.
void TextMesh::set_color(Color value) { INTERNAL_set_color(&value); }

void TextMesh::INTERNAL_get_color(Color* value)
{
    // The engine works on a local in its own colour type; the caller's colour changes only once
    // the result is converted back.
    ColorRGBA color = ToEngine(*value);
    s_TextMeshGetColor(this, &color);
    *value = FromEngine(color);
}

void TextMesh::INTERNAL_set_color(Color* value)
{
    // Only the converted local is handed over, so *value stays as the caller left it.
    ColorRGBA color = ToEngine(*value);
    s_TextMeshSetColor(this, &color);
}
}  // namespace ZelvoEngine
