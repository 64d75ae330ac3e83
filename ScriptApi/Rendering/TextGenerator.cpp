/*
 * Turns a string and its settings into laid-out text through engine calls, and remembers the last
 * request so that an equal one needs no new layout. PopulateWithCache either returns the stored
 * result or goes on to Populate, which adjusts the settings to the font and hands them to the
 * engine through the two Populate_Internal steps. The list getters fetch on first read and keep
 * their lists until the next Populate, while counts and extents are asked from the engine at each
 * call. Construct has to run first, as it makes the lists and calls Init.
 */
#include "ScriptApi/Rendering/TextGenerator.h"

#include <algorithm>
#include <utility>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"

namespace
{
using Self = managed::Object*;

const InternalCall<void(Self)> s_Init("ZelvoEngine.TextGenerator::Init()");
const InternalCall<void(Self)> s_Dispose("ZelvoEngine.TextGenerator::Dispose_cpp()");
// The C++ parameter types follow the managed signature one by one after the generator itself: the
// colour goes by pointer for Color&, and FontStyle and TextAnchor go as int32_t. Neighbours of the
// same type, such as the two floats after the font size (scale factor, then line spacing), could
// be swapped without a compile error, so keep the order in step with Populate_Internal_cpp.
const InternalCall<bool(Self, managed::String*, managed::Object*, ColorRGBA*, int32_t, float, float, int32_t, bool, bool,
                        int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float, bool)>
    s_Populate("ZelvoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(ZelvoEngine.TextGenerator,System.String,"
               "ZelvoEngine.Font,ZelvoEngine.Color&,System.Int32,System.Single,System.Single,ZelvoEngine.FontStyle,"
               "System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
               "ZelvoEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)");
const InternalCall<void(Self, Rectf*)> s_GetRectExtents("ZelvoEngine.TextGenerator::INTERNAL_get_rectExtents(ZelvoEngine.Rect&)");
const InternalCall<int32_t(Self)> s_GetVertexCount("ZelvoEngine.TextGenerator::get_vertexCount()");
const InternalCall<void(Self, managed::Object*)> s_GetVerticesInternal("ZelvoEngine.TextGenerator::GetVerticesInternal(System.Object)");
const InternalCall<managed::Ref<managed::ArrayBase>(Self)> s_GetVerticesArray("ZelvoEngine.TextGenerator::GetVerticesArray()");
// The second Self is the canvas renderer, and the last int32_t is the vertex limit.
const InternalCall<int32_t(Self, Self, float, float, float, bool, int32_t)> s_SetCanvasRendererVertices(
    "ZelvoEngine.TextGenerator::SetCanvasRendererVertices(ZelvoEngine.CanvasRenderer,System.Single,System.Single,"
    "System.Single,System.Boolean,System.Int32)");
const InternalCall<int32_t(Self)> s_GetCharacterCount("ZelvoEngine.TextGenerator::get_characterCount()");
const InternalCall<void(Self, managed::Object*)> s_GetCharactersInternal("ZelvoEngine.TextGenerator::GetCharactersInternal(System.Object)");
const InternalCall<managed::Ref<managed::ArrayBase>(Self)> s_GetCharactersArray("ZelvoEngine.TextGenerator::GetCharactersArray()");
const InternalCall<int32_t(Self)> s_GetLineCount("ZelvoEngine.TextGenerator::get_lineCount()");
const InternalCall<void(Self, managed::Object*)> s_GetLinesInternal("ZelvoEngine.TextGenerator::GetLinesInternal(System.Object)");
const InternalCall<managed::Ref<managed::ArrayBase>(Self)> s_GetLinesArray("ZelvoEngine.TextGenerator::GetLinesArray()");
const InternalCall<int32_t(Self)> s_GetFontSizeUsedForBestFit("ZelvoEngine.TextGenerator::get_fontSizeUsedForBestFit()");

constexpr const char* kStyleNeedsDynamicFont =
    "Font size and style overrides are only supported for dynamic fonts.";
constexpr const char* kBestFitNeedsDynamicFont = "Font Best Fit is only supported for dynamic fonts.";

void Warn(const char* text) { ZelvoEngine::Debug::LogWarning(managed::String::FromUtf8(text)); }

// Compares by content, so two separate string objects with the same characters match. Null matches
// only null, not an empty string, and the null test has to come before the views are read.
bool SameString(const managed::Ref<managed::String>& a, const managed::Ref<managed::String>& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    return a->View() == b->View();
}

// The cast is not checked at run time: T has to be the element type that the engine call really
// returns, as with UIVertex for GetVerticesArray.
template <class T>
managed::Ref<managed::Array<T>> TypedArray(managed::Ref<managed::ArrayBase> array)
{
    return managed::Ref<managed::Array<T>>(static_cast<managed::Array<T>*>(array.Get()));
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::TextGenerator, ZelvoEngine::kEngineImage, "ZelvoEngine", "TextGenerator")
{
    builder.Sealed().Implements<managed::IDisposable>();
    // The state fields are public members in C++ but are registered as private on the managed
    // type.
    MANAGED_FIELD(nativePtr).Private();
    MANAGED_FIELD(lastString).Private();
    MANAGED_FIELD(lastSettings).Private();
    MANAGED_FIELD(hasGenerated).Private();
    MANAGED_FIELD(lastValid).Private();
    MANAGED_FIELD(verts).Private();
    MANAGED_FIELD(chars).Private();
    MANAGED_FIELD(lines).Private();
    MANAGED_FIELD(vertsFilled).Private();
    MANAGED_FIELD(charsFilled).Private();
    MANAGED_FIELD(linesFilled).Private();
    MANAGED_CONSTRUCTOR(Create);
    MANAGED_METHOD(Dispose);
    MANAGED_METHOD(Invalidate);
    MANAGED_METHOD(PopulateWithCache);
    MANAGED_METHOD(Populate);
    MANAGED_METHOD(ValidatedSettings);
    MANAGED_METHOD(GetPreferredWidth);
    MANAGED_METHOD(GetPreferredHeight);
    MANAGED_METHOD(get_vertices);
    MANAGED_METHOD(get_characters);
    MANAGED_METHOD(get_lines);
    MANAGED_METHOD(GetVertices);
    MANAGED_METHOD(GetCharacters);
    MANAGED_METHOD(GetLines);
    MANAGED_METHOD(get_characterCountVisible);
    MANAGED_METHOD(get_rectExtents);
    MANAGED_METHOD(get_vertexCount);
    MANAGED_METHOD(get_characterCount);
    MANAGED_METHOD(get_lineCount);
    MANAGED_METHOD(get_fontSizeUsedForBestFit);
    MANAGED_METHOD(GetVerticesArray);
    MANAGED_METHOD(GetCharactersArray);
    MANAGED_METHOD(GetLinesArray);
    MANAGED_METHOD(Init);
    MANAGED_METHOD(Dispose_cpp);
    MANAGED_METHOD(Populate_Internal);
    MANAGED_METHOD(Populate_Internal_cpp);
    MANAGED_METHOD(INTERNAL_get_rectExtents);
    MANAGED_METHOD(GetVerticesInternal);
    MANAGED_METHOD(GetCharactersInternal);
    MANAGED_METHOD(GetLinesInternal);
}

MANAGED_REGISTER(ZelvoEngine::UICharInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "UICharInfo")
{
    MANAGED_FIELD(cursorPos);
    MANAGED_FIELD(charWidth);
}

MANAGED_REGISTER(ZelvoEngine::UILineInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "UILineInfo")
{
    MANAGED_FIELD(startCharIdx);
    MANAGED_FIELD(height);
}

namespace ZelvoEngine
{
void TextGenerator::Construct() { Construct(50); }

void TextGenerator::Construct(int32_t initialCapacity)
{
    // The lists grow as script code reads them: the capacity is only a hint.
    (void)initialCapacity;
    // The lists are made once and then refilled, never replaced, so a list handed out by a getter
    // stays the generator's own list.
    verts = managed::New<managed::List<UIVertex>>();
    chars = managed::New<managed::List<UICharInfo>>();
    lines = managed::New<managed::List<UILineInfo>>();
    Init();
}

managed::Ref<TextGenerator> TextGenerator::Create(int32_t initialCapacity)
{
    // std::in_place picks the constructor that does no set-up: until Construct returns, the three
    // lists are null and Init has not been called, so the generator must not be used between these
    // two steps.
    managed::Ref<TextGenerator> generator = managed::New<TextGenerator>(std::in_place);
    generator->Construct(initialCapacity);
    return generator;
}

void TextGenerator::Dispose() { Dispose_cpp(); }

// Releases only while nativePtr is set, and goes through Dispose so that explicit and finaliser
// release share one path. The base finaliser runs in both cases.
void TextGenerator::Finalize()
{
    if (nativePtr != nullptr)
        detail::ReleaseInFinalizer([this] { Dispose(); });
    managed::Object::Finalize();
}

// Clears only the flag that lets PopulateWithCache reuse its result. The filled lists and the last
// string stay, so the getters go on returning the earlier layout until the next Populate.
void TextGenerator::Invalidate() { hasGenerated = false; }

bool TextGenerator::PopulateWithCache(managed::Ref<managed::String> str, TextGenerationSettings settings)
{
    // hasGenerated has to be tested as well: lastString starts as null and lastSettings as
    // defaults, so a first call with a null string and default settings would otherwise match and
    // return false without any layout.
    if (hasGenerated && SameString(str, lastString) && settings.Equals(lastSettings))
        return lastValid;
    return Populate(str, settings);
}

// Generates every time, even for an unchanged request, and makes this request the one that
// PopulateWithCache compares with next.
bool TextGenerator::Populate(managed::Ref<managed::String> str, TextGenerationSettings settings)
{
    lastString = str;
    hasGenerated = true;
    // The lists still hold the previous layout, so clearing the flags makes each getter fetch
    // again on its next read.
    vertsFilled = false;
    charsFilled = false;
    linesFilled = false;
    // Keeps the settings as the caller gave them, not the adjusted ones. With a font that is not
    // dynamic and size 14, the adjusted size is 0; storing that would make the next equal request
    // compare 14 with 0, generate again and repeat the warning.
    lastSettings = settings;
    TextGenerationSettings valid = ValidatedSettings(settings);
    lastValid = Populate_Internal(str, valid.font, valid.color, valid.fontSize, valid.scaleFactor, valid.lineSpacing,
                                  valid.fontStyle, valid.richText, valid.resizeTextForBestFit, valid.resizeTextMinSize,
                                  valid.resizeTextMaxSize, valid.verticalOverflow, valid.horizontalOverflow,
                                  valid.updateBounds, valid.textAnchor, valid.generationExtents, valid.pivot,
                                  valid.generateOutOfBounds);
    return lastValid;
}

// Works on its own copy, so the caller's settings do not change. A static font with size 14, bold
// style and best fit gives two warnings and comes back with size 0, normal style and no best fit.
TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    // The font is tested before get_dynamic is called on it. A missing font fails the test and is
    // treated like one that is not dynamic.
    if (ZelvoEngine::Object::op_Implicit(settings.font.Get()) && settings.font->get_dynamic())
        return settings;
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
    {
        Warn(kStyleNeedsDynamicFont);
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit)
    {
        Warn(kBestFitNeedsDynamicFont);
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

// Measures by doing a real layout with overflow on in both directions, so the text is not wrapped
// at the extents. That layout replaces the remembered one: the lists and counts read afterwards
// belong to it, and a later PopulateWithCache with wrapping settings has to generate again.
float TextGenerator::GetPreferredWidth(managed::Ref<managed::String> str, TextGenerationSettings settings)
{
    settings.verticalOverflow = 1;
    settings.horizontalOverflow = 1;
    settings.updateBounds = true;
    PopulateWithCache(str, settings);
    return get_rectExtents().width;
}

// Leaves horizontalOverflow as the caller set it, because the height depends on where lines wrap:
// with 0, a narrower generationExtents can give more lines. Like GetPreferredWidth, it replaces
// the current layout.
float TextGenerator::GetPreferredHeight(managed::Ref<managed::String> str, TextGenerationSettings settings)
{
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    PopulateWithCache(str, settings);
    return get_rectExtents().height;
}

// Repeated reads return the same list without an engine call. Changes a caller makes to it are
// seen by later readers, and a list kept from before is refilled on the first read after a new
// generation.
managed::Ref<managed::List<UIVertex>> TextGenerator::get_vertices()
{
    if (!vertsFilled)
    {
        GetVerticesInternal(verts);
        vertsFilled = true;
    }
    return verts;
}

managed::Ref<managed::List<UICharInfo>> TextGenerator::get_characters()
{
    if (!charsFilled)
    {
        GetCharactersInternal(chars);
        charsFilled = true;
    }
    return chars;
}

managed::Ref<managed::List<UILineInfo>> TextGenerator::get_lines()
{
    if (!linesFilled)
    {
        GetLinesInternal(lines);
        linesFilled = true;
    }
    return lines;
}

// Fills the caller's list straight from the engine at each call. The generator's own list and its
// filled flag are not touched.
void TextGenerator::GetVertices(managed::Ref<managed::List<UIVertex>> vertices) { GetVerticesInternal(vertices); }
void TextGenerator::GetCharacters(managed::Ref<managed::List<UICharInfo>> characters)
{
    GetCharactersInternal(characters);
}
void TextGenerator::GetLines(managed::Ref<managed::List<UILineInfo>> lineInfos) { GetLinesInternal(lineInfos); }

bool TextGenerator::SetCanvasRendererVertices(CanvasRenderer& renderer, float scale, Vector2 offset, bool shift)
{
    // The limit is passed to the engine and also compared with the number it returns: a result
    // equal to kMaxVertices still counts as success, one more gives false.
    return s_SetCanvasRendererVertices(this, static_cast<managed::Object*>(&renderer), scale, offset.x, offset.y, shift,
                                       CanvasRenderer::kMaxVertices) <= CanvasRenderer::kMaxVertices;
}

int32_t TextGenerator::get_characterCountVisible()
{
    // Before the first Populate the last string is null, so the answer is 0 without asking the
    // engine.
    if (lastString.IsNull() || lastString->get_Length() == 0)
        return 0;
    // Each character takes a quad of four vertices, and one quad is left out of the count: 24
    // vertices give (24 - 4) / 4 = 5. With no vertices the result is -1, which the next line
    // raises to 0; it also caps the count at the string's length.
    int32_t quads = (get_vertexCount() - 4) / 4;
    return std::min(lastString->get_Length(), std::max(0, quads));
}

Rect TextGenerator::get_rectExtents()
{
    Rect rect;
    INTERNAL_get_rectExtents(&rect);
    return rect;
}

int32_t TextGenerator::get_vertexCount() { return s_GetVertexCount(this); }
int32_t TextGenerator::get_characterCount() { return s_GetCharacterCount(this); }
int32_t TextGenerator::get_lineCount() { return s_GetLineCount(this); }
int32_t TextGenerator::get_fontSizeUsedForBestFit() { return s_GetFontSizeUsedForBestFit(this); }
managed::Ref<managed::Array<UIVertex>> TextGenerator::GetVerticesArray()
{
    return TypedArray<UIVertex>(s_GetVerticesArray(this));
}
managed::Ref<managed::Array<UICharInfo>> TextGenerator::GetCharactersArray()
{
    return TypedArray<UICharInfo>(s_GetCharactersArray(this));
}
managed::Ref<managed::Array<UILineInfo>> TextGenerator::GetLinesArray()
{
    return TypedArray<UILineInfo>(s_GetLinesArray(this));
}

void TextGenerator::Init() { s_Init(this); }
void TextGenerator::Dispose_cpp() { s_Dispose(this); }

// Splits the two vectors into single floats, as the engine call takes them, and passes the rest on
// in the same order.
bool TextGenerator::Populate_Internal(managed::Ref<managed::String> str, managed::Ref<Font> font, Color color,
                                      int32_t fontSize, float scaleFactor, float lineSpacing, FontStyle style,
                                      bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                      int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
                                      bool updateBounds, TextAnchor anchor, Vector2 extents, Vector2 pivot,
                                      bool generateOutOfBounds)
{
    return Populate_Internal_cpp(str, font, color, fontSize, scaleFactor, lineSpacing, style, richText,
                                 resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, verticalOverflow,
                                 horizontalOverflow, updateBounds, anchor, extents.x, extents.y, pivot.x, pivot.y,
                                 generateOutOfBounds);
}

bool TextGenerator::Populate_Internal_cpp(managed::Ref<managed::String> str, managed::Ref<Font> font, Color color,
                                          int32_t fontSize, float scaleFactor, float lineSpacing, FontStyle style,
                                          bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                          int32_t resizeTextMaxSize, int32_t verticalOverflow,
                                          int32_t horizontalOverflow, bool updateBounds, TextAnchor anchor,
                                          float extentsX, float extentsY, float pivotX, float pivotY,
                                          bool generateOutOfBounds)
{
    // The engine takes the colour by address, so it is converted into a local that lives until the
    // call returns.
    ColorRGBA engineColor(color.r, color.g, color.b, color.a);
    return s_Populate(this, str.Get(), font.Get(), &engineColor, fontSize, scaleFactor, lineSpacing,
                      static_cast<int32_t>(style), richText, resizeTextForBestFit, resizeTextMinSize,
                      resizeTextMaxSize, verticalOverflow, horizontalOverflow, updateBounds,
                      static_cast<int32_t>(anchor), extentsX, extentsY, pivotX, pivotY, generateOutOfBounds);
}

void TextGenerator::INTERNAL_get_rectExtents(Rect* value)
{
    // The engine writes its own rectangle type, so it fills a local first and the four values are
    // then copied into the caller's Rect. The pointer is written without a test and must not be
    // null.
    Rectf rect;
    s_GetRectExtents(this, &rect);
    *value = Rect(rect.x, rect.y, rect.width, rect.height);
}

// The list travels as a plain object, so nothing here checks its element type; the typed callers,
// get_vertices and GetVertices, make sure it is a list of UIVertex.
void TextGenerator::GetVerticesInternal(managed::Ref<managed::Object> vertices)
{
    s_GetVerticesInternal(this, vertices.Get());
}
void TextGenerator::GetCharactersInternal(managed::Ref<managed::Object> characters)
{
    s_GetCharactersInternal(this, characters.Get());
}
void TextGenerator::GetLinesInternal(managed::Ref<managed::Object> lineInfos)
{
    s_GetLinesInternal(this, lineInfos.Get());
}
}  // namespace ZelvoEngine
