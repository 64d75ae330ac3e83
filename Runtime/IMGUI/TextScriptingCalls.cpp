/*
 * Lets managed scripts use fonts, GUI elements, text meshes and text generators.
 * RegisterTextInternalCalls binds script method names to the functions here, which turn the script
 * object into its native one, raise a script exception if there is none, and forward the call.
 * Text generators work differently: their native object hangs on a pointer field of the managed
 * object, set by Init and freed by Dispose, and calls in between go through that field. Generated
 * records leave as raw bytes, into a new array, a script's list or a canvas renderer, so native
 * and managed layouts must agree.
 */
#include "Runtime/IMGUI/TextScriptingCalls.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/String.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/IMGUI/NativeTextGenerator.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/CanvasRenderer.h"

// Changing the size of a record stops the build here until the script side is matched. The
// assertion sees sizes only; the order of fields has to be kept equal by hand.
static_assert(sizeof(UIVertex) == 60 && sizeof(UICharInfo) == 12 && sizeof(UILineInfo) == 8,
              "records are copied byte for byte into script arrays");

namespace textscriptingcalls_detail
{
using Self = managed::Object*;

// For objects a call cannot do without, above all its receiver. A null wrapper, one without a
// native object and one of another class end in the same script exception; the return below relies
// on that raise not coming back.
template <class T>
T& Required(Self wrapper)
{
    Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    // A cached pointer is taken without a class check.
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        RaiseNullReferenceException();
    return static_cast<T&>(*object);
}

// For arguments that may be absent. Null, a missing native object and an object of another class
// all become null, so a script that sets a null font ends up with font ID 0 in the text mesh.
template <class T>
T* Optional(Self wrapper)
{
    Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

managed::Ref<managed::Object> WrapperOf(Object* object)
{
    return managed::Ref<managed::Object>(object != nullptr ? ObjectToScriptingWrapper(object) : nullptr);
}

// ---- Font ----

managed::Ref<managed::Object> Font_GetMaterial(Self self) { return WrapperOf(Required<Font>(self).GetMaterial()); }
// The code is a single UTF-16 unit, so a character above U+FFFF cannot be asked for as one value.
bool Font_HasCharacter(Self self, char16_t code) { return Required<Font>(self).HasCharacter(code, 0, 0); }
bool Font_GetDynamic(Self self) { return Required<Font>(self).IsDynamic(); }
int32_t Font_GetFontSize(Self self) { return Required<Font>(self).GetFontSize(); }

// ---- GUITexture, GUIText, GUILayer ----

managed::Ref<managed::Object> GUITexture_GetTexture(Self self) { return WrapperOf(Required<GUITexture>(self).GetTexture()); }
void GUITexture_SetTexture(Self self, managed::Object* texture)
{
    // The receiver is resolved before the argument, so a missing receiver raises before anything
    // is converted. The text and font setters below keep this order.
    GUITexture& element = Required<GUITexture>(self);
    element.SetTexture(Optional<Texture>(texture));
}
void GUIText_SetText(Self self, managed::String* text)
{
    GUIText& element = Required<GUIText>(self);
    element.SetText(ScriptingStringToCpp(text));
}
// Vectors, colours and rectangles cross the script boundary by pointer, here and in the calls
// below; numbers and flags come by value.
void GUIText_SetPixelOffset(Self self, Vector2f* offset) { Required<GUIText>(self).SetPixelOffset(*offset); }
void GUIText_SetAlignment(Self self, int32_t alignment) { Required<GUIText>(self).SetAlignment(alignment); }
void GUIText_SetAnchor(Self self, int32_t anchor) { Required<GUIText>(self).SetAnchor(anchor); }
managed::Ref<managed::Object> GUILayer_HitTest(Self self, Vector3f* position)
{
    // Only x and y take part in the hit test; z is dropped.
    return WrapperOf(Required<GUILayer>(self).HitTest(Vector2f(position->x, position->y)));
}

// ---- TextMesh ----

managed::Ref<managed::Object> TextMesh_GetText(Self self)
{
    return managed::Ref<managed::Object>(CreateScriptingString(Required<TextMesh>(self).GetText()).Get());
}
void TextMesh_SetText(Self self, managed::String* text)
{
    TextMesh& mesh = Required<TextMesh>(self);
    mesh.SetText(ScriptingStringToCpp(text));
}
// Gives the font in use, not the one set: after a script sets null, this returns the built-in
// default font.
managed::Ref<managed::Object> TextMesh_GetFont(Self self) { return WrapperOf(Required<TextMesh>(self).GetFont()); }
void TextMesh_SetFont(Self self, managed::Object* font)
{
    TextMesh& mesh = Required<TextMesh>(self);
    mesh.SetFont(Optional<Font>(font));
}
void TextMesh_SetOffsetZ(Self self, float offset) { Required<TextMesh>(self).SetOffsetZ(offset); }
float TextMesh_GetCharacterSize(Self self) { return Required<TextMesh>(self).GetCharacterSize(); }
void TextMesh_SetCharacterSize(Self self, float size) { Required<TextMesh>(self).SetCharacterSize(size); }
float TextMesh_GetLineSpacing(Self self) { return Required<TextMesh>(self).GetLineSpacing(); }
void TextMesh_SetLineSpacing(Self self, float spacing) { Required<TextMesh>(self).SetLineSpacing(spacing); }
void TextMesh_GetColor(Self self, ColorRGBA* color) { *color = Required<TextMesh>(self).GetColor().ToColorRGBA(); }
void TextMesh_SetColor(Self self, ColorRGBA* color)
{
    // The colour is reduced to 32 bits before SetColor compares it, so two script colours that
    // convert to the same value cause no new layout. For the same reason a component such as 0.5
    // may read back slightly different.
    Required<TextMesh>(self).SetColor(ColorRGBA32::FromColorRGBA(*color));
}

// ---- TextGenerator ----

// The generator's pointer field, found by its name: the class's interface bases may come before
// its fields. Null for an object without one.
NativeTextGenerator** GeneratorSlot(Self self)
{
    if (self == nullptr)
        return nullptr;
    const managed::Field* field = self->GetClass()->FindField("nativePtr");
    if (field == nullptr)
        return nullptr;
    // The field's offset counts from the start of the managed object, so it is added to the
    // object's own address. The slot points into that object and is meant for use within the
    // current call.
    return reinterpret_cast<NativeTextGenerator**>(reinterpret_cast<char*>(self) + field->offset);
}

// Raises both for an object without the field and for one whose field is null, which is the state
// before Init and after Dispose.
NativeTextGenerator& Generator(Self self)
{
    NativeTextGenerator** slot = GeneratorSlot(self);
    if (slot == nullptr || *slot == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    return **slot;
}

void TextGenerator_Init(Self self)
{
    // Call this once per object, before the calls that need a generator. The managed object then
    // owns the generator until TextGenerator_Dispose.
    NativeTextGenerator** slot = GeneratorSlot(self);
    if (slot == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    *slot = new NativeTextGenerator();
}

// Frees the generator and clears the field: a finaliser after Dispose, or any call in between,
// then finds no generator instead of freed memory.
void TextGenerator_Dispose(Self self)
{
    // Unlike Generator, this accepts a missing generator quietly, so a second Dispose does
    // nothing.
    NativeTextGenerator** slot = GeneratorSlot(self);
    if (slot == nullptr || *slot == nullptr)
        return;
    NativeTextGenerator* generator = *slot;
    *slot = nullptr;
    delete generator;
}

bool TextGenerator_Populate(Self self, managed::String* text, managed::Object* font, ColorRGBA* color, int32_t fontSize,
                            float scaleFactor, float lineSpacing, int32_t style, bool richText, bool bestFit,
                            int32_t bestFitMinSize, int32_t bestFitMaxSize, int32_t verticalOverflow,
                            int32_t horizontalOverflow, bool updateBounds, int32_t anchor, float extentsX,
                            float extentsY, float pivotX, float pivotY, bool generateOutOfBounds)
{
    // Fetched first, so an object without a generator raises before any settings are gathered.
    NativeTextGenerator& generator = Generator(self);
    TextGenerationSettings settings;
    settings.text = ScriptingStringToCpp(text);
    // A missing font is passed on as null and raises nothing here.
    settings.font = Optional<Font>(font);
    settings.color = ColorRGBA32::FromColorRGBA(*color);
    settings.fontSize = fontSize;
    settings.scale = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.style = style;
    settings.richText = richText;
    settings.bestFit = bestFit;
    settings.bestFitMinSize = bestFitMinSize;
    settings.bestFitMaxSize = bestFitMaxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds;
    settings.anchor = anchor;
    settings.extents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds;
    generator.Populate(settings);
    // The script learns from this whether there is a result to read; while it is false, the
    // character and line counts below are 0.
    return generator.IsGenerated();
}

void TextGenerator_GetRectExtents(Self self, Rectf* rect)
{
    // The rectangle starts at the origin and carries the extents as its size: extents of 160 by 30
    // give (0, 0, 160, 30).
    Vector2f extents = Generator(self).GetRectExtents();
    *rect = Rectf(0, 0, extents.x, extents.y);
}

int32_t TextGenerator_GetVertexCount(Self self) { return Generator(self).GetVertexCount(); }
int32_t TextGenerator_GetCharacterCount(Self self)
{
    NativeTextGenerator& generator = Generator(self);
    // Without a generated text the count is 0, whatever records the generator may hold.
    return generator.IsGenerated() ? static_cast<int32_t>(generator.GetCharacters().size()) : 0;
}
int32_t TextGenerator_GetLineCount(Self self)
{
    NativeTextGenerator& generator = Generator(self);
    return generator.IsGenerated() ? static_cast<int32_t>(generator.GetLines().size()) : 0;
}
int32_t TextGenerator_GetFontSizeUsedForBestFit(Self self) { return Generator(self).GetFontSizeUsedForBestFit(); }

managed::Class* VertexClass() { return GetCommonScriptingClasses().uiVertex; }
managed::Class* CharacterClass() { return GetCommonScriptingClasses().uiCharInfo; }
managed::Class* LineClass() { return GetCommonScriptingClasses().uiLineInfo; }

// A new script array of the first `count` records.
template <class Record>
managed::Ref<managed::ArrayBase> CopyToNewArray(managed::Class* elementClass, std::span<const Record> records,
                                                int32_t count)
{
    // The caller keeps count within the number of records, since the copy reads that many: 4
    // vertices of 60 bytes are 240 bytes. If the script's element size differs, the copy is
    // skipped and the array is returned as created. Records must be plain values, because a byte
    // copy tells the garbage collector nothing about references.
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(elementClass, sizeof(Record), count);
    if (!array.IsNull() && count > 0 && array->GetElementSize() == sizeof(Record))
        std::memcpy(array->GetData(), records.data(), sizeof(Record) * static_cast<size_t>(count));
    return array;
}

managed::Ref<managed::ArrayBase> TextGenerator_GetVerticesArray(Self self)
{
    NativeTextGenerator& generator = Generator(self);
    // The counter and the stored array are separate sources, so the smaller one wins: a count of
    // 12 with 8 stored vertices copies 8 and does not read past the end.
    int32_t count = std::min<int32_t>(generator.GetVertexCount(), static_cast<int32_t>(generator.GetVertices().size()));
    return CopyToNewArray(VertexClass(), generator.GetVertices(), count);
}
managed::Ref<managed::ArrayBase> TextGenerator_GetCharactersArray(Self self)
{
    // The count comes from TextGenerator_GetCharacterCount, so without a generated text the script
    // gets an array of length 0. Lines work the same way.
    return CopyToNewArray(CharacterClass(), std::span<const UICharInfo>(Generator(self).GetCharacters()),
                          TextGenerator_GetCharacterCount(self));
}
managed::Ref<managed::ArrayBase> TextGenerator_GetLinesArray(Self self)
{
    return CopyToNewArray(LineClass(), std::span<const UILineInfo>(Generator(self).GetLines()),
                          TextGenerator_GetLineCount(self));
}

// Fills a generic list: its backing array stays when it is long enough (and holds such records),
// else it is replaced by one of exactly the records' count; then the count and one version step.
template <class Record>
void CopyToList(managed::Object* list, managed::Class* elementClass, std::span<const Record> records)
{
    const managed::Field* itemsField = GetGenericListItemsField(list->GetClass());
    if (itemsField == nullptr)
        RaiseArgumentException("The results list must be a generic list");
    // The address of the list's array reference. The code below expects the 32-bit count right
    // after this pointer and the 32-bit version after that.
    char* slot = reinterpret_cast<char*>(list) + itemsField->offset;
    const int32_t count = static_cast<int32_t>(records.size());
    managed::ArrayBase* items;
    std::memcpy(&items, slot, sizeof(items));
    // With room for 16, a result of 10 records reuses the array and leaves entries 10 to 15
    // untouched; a result of 20 replaces it with an array of exactly 20.
    if (items == nullptr || items->GetLength() < count || items->GetElementSize() != sizeof(Record))
    {
        managed::Ref<managed::ArrayBase> larger = CreateScriptingArray(elementClass, sizeof(Record), count);
        // Checked before the list is touched, so a failure leaves its array, count and version as
        // they were.
        if (larger.IsNull() || larger->GetElementSize() != sizeof(Record))
            RaiseArgumentException("The results list cannot hold the generated records");
        // A reference is stored through the scripting layer, unlike the plain integers below. From
        // here on the list keeps the array alive, so items stays usable once larger goes out of
        // scope.
        ScriptingSetReferenceField(slot, larger.Get());
        items = larger.Get();
    }
    if (count > 0)
        std::memcpy(items->GetData(), records.data(), sizeof(Record) * static_cast<size_t>(count));
    int32_t version;
    std::memcpy(&version, slot + sizeof(void*) + sizeof(int32_t), sizeof(version));
    // Enumerators of a .NET list compare this version as they advance, so a loop running over the
    // list fails instead of reading replaced entries. With 8-byte pointers the count lies at slot
    // + 8 and the version at slot + 12; a list at version 7 given 4 records ends with count 4 and
    // version 8.
    ++version;
    std::memcpy(slot + sizeof(void*), &count, sizeof(count));
    std::memcpy(slot + sizeof(void*) + sizeof(int32_t), &version, sizeof(version));
}

// `records` reads the generator's records.
template <class Record, class Records>
void FillList(Self self, managed::Object* list, managed::Class* elementClass, Records records)
{
    // The list is checked before the generator.
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    NativeTextGenerator& generator = Generator(self);
    // The span is made inside the call expression on purpose: if records returns a container by
    // value, that temporary lives until CopyToList has finished. Storing the span in a variable
    // first would leave it pointing at freed memory.
    CopyToList(list, elementClass, std::span<const Record>(records(generator)));
}

void TextGenerator_GetVerticesInternal(Self self, managed::Object* list)
{
    FillList<UIVertex>(self, list, VertexClass(), [](const NativeTextGenerator& g) { return g.GetVertices(); });
}
// The generated vertices straight into a canvas renderer, as copying them into a list, placing
// them there and handing the list over leaves them: every position times `scale` and, with
// `shift`, moved by the offset in x and y; unmoved (scale 1, no shift), the renderer shares the
// generator's array. More than `limit` vertices set nothing. Returns the generator's vertex count.
int32_t TextGenerator_SetCanvasRendererVertices(Self self, Self rendererObject, float scale, float offsetX,
                                                float offsetY, bool shift, int32_t limit)
{
    const NativeTextGenerator& generator = Generator(self);
    const std::span<const UIVertex> vertices = generator.GetVertices();
    // Resolved before the limit is tested, so a missing renderer raises even when there are too
    // many vertices.
    CanvasRenderer& renderer = Required<CanvasRenderer>(rendererObject);
    const int32_t count = static_cast<int32_t>(vertices.size());
    // The returned count tells the caller what happened: with a limit of 100 and 104 vertices it
    // gets 104, and the renderer keeps what it had.
    if (count > limit)
        return count;
    // The offsets count only with shift set, so they are not tested here. This path copies no
    // vertices.
    if (scale == 1 && !shift)
    {
        renderer.ShareVertices(generator.GetSharedVertices(), count);
        return count;
    }
    UIVertex* target = renderer.ReplaceVertices(count);
    // Without a target nothing is written, yet the count is still returned.
    if (target == nullptr)
        return count;
    // Whole records are copied first, so the loop has to touch only the positions. It works on the
    // renderer's copy and leaves the generator's vertices as they were, ready for another call
    // with a different scale.
    std::memcpy(target, vertices.data(), sizeof(UIVertex) * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        Vector3f& position = target[i].position;
        // Scaling comes before the shift, so the offset itself is not scaled. With scale 0.5 and
        // offset (10, 5), the position (40, 20, 0) becomes (20, 10, 0) and then (30, 15, 0).
        position = Vector3f(position.x * scale, position.y * scale, position.z * scale);
        if (shift)
        {
            position.x += offsetX;
            position.y += offsetY;
        }
    }
    return count;
}

void TextGenerator_GetCharactersInternal(Self self, managed::Object* list)
{
    FillList<UICharInfo>(self, list, CharacterClass(), [](const NativeTextGenerator& g) { return g.GetCharacters(); });
}
void TextGenerator_GetLinesInternal(Self self, managed::Object* list)
{
    FillList<UILineInfo>(self, list, LineClass(), [](const NativeTextGenerator& g) { return g.GetLines(); });
}
}  // namespace textscriptingcalls_detail

using namespace textscriptingcalls_detail;

// For native callers: returns null instead of raising when the object is null, has no such field,
// or holds no generator. The managed object keeps ownership, so the pointer must not be deleted
// and is good only until TextGenerator_Dispose.
NativeTextGenerator* GetScriptTextGenerator(managed::Object* generator)
{
    NativeTextGenerator** slot = GeneratorSlot(generator);
    return slot != nullptr ? *slot : nullptr;
}

void RegisterTextInternalCalls()
{
    // The names are plain strings that must match the script declarations exactly, and the
    // compiler cannot check them. Each function's parameters must also fit the managed signature,
    // with the script object first.
    RegisterInternalCall("ZelvoEngine.Font::get_material", &Font_GetMaterial);
    RegisterInternalCall("ZelvoEngine.Font::HasCharacter", &Font_HasCharacter);
    RegisterInternalCall("ZelvoEngine.Font::get_dynamic", &Font_GetDynamic);
    RegisterInternalCall("ZelvoEngine.Font::get_fontSize", &Font_GetFontSize);

    RegisterInternalCall("ZelvoEngine.GUITexture::get_texture", &GUITexture_GetTexture);
    RegisterInternalCall("ZelvoEngine.GUITexture::set_texture", &GUITexture_SetTexture);
    RegisterInternalCall("ZelvoEngine.GUIText::set_text", &GUIText_SetText);
    // The INTERNAL_ names in this list belong to the functions that pass a vector, colour or
    // rectangle by pointer.
    RegisterInternalCall("ZelvoEngine.GUIText::INTERNAL_CALL_Internal_SetPixelOffset", &GUIText_SetPixelOffset);
    RegisterInternalCall("ZelvoEngine.GUIText::set_alignment", &GUIText_SetAlignment);
    RegisterInternalCall("ZelvoEngine.GUIText::set_anchor", &GUIText_SetAnchor);

    RegisterInternalCall("ZelvoEngine.TextGenerator::Init", &TextGenerator_Init);
    RegisterInternalCall("ZelvoEngine.TextGenerator::Dispose_cpp", &TextGenerator_Dispose);
    RegisterInternalCall("ZelvoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp", &TextGenerator_Populate);
    RegisterInternalCall("ZelvoEngine.TextGenerator::INTERNAL_get_rectExtents", &TextGenerator_GetRectExtents);
    RegisterInternalCall("ZelvoEngine.TextGenerator::get_vertexCount", &TextGenerator_GetVertexCount);
    // Vertices, characters and lines each have two bindings: the Internal name fills a list the
    // script passes in, the Array name returns a new array.
    RegisterInternalCall("ZelvoEngine.TextGenerator::GetVerticesInternal", &TextGenerator_GetVerticesInternal);
    RegisterInternalCall("ZelvoEngine.TextGenerator::GetVerticesArray", &TextGenerator_GetVerticesArray);
    RegisterInternalCall("ZelvoEngine.TextGenerator::SetCanvasRendererVertices", &TextGenerator_SetCanvasRendererVertices);
    RegisterInternalCall("ZelvoEngine.TextGenerator::get_characterCount", &TextGenerator_GetCharacterCount);
    RegisterInternalCall("ZelvoEngine.TextGenerator::GetCharactersInternal", &TextGenerator_GetCharactersInternal);
    RegisterInternalCall("ZelvoEngine.TextGenerator::GetCharactersArray", &TextGenerator_GetCharactersArray);
    RegisterInternalCall("ZelvoEngine.TextGenerator::get_lineCount", &TextGenerator_GetLineCount);
    RegisterInternalCall("ZelvoEngine.TextGenerator::GetLinesInternal", &TextGenerator_GetLinesInternal);
    RegisterInternalCall("ZelvoEngine.TextGenerator::GetLinesArray", &TextGenerator_GetLinesArray);
    RegisterInternalCall("ZelvoEngine.TextGenerator::get_fontSizeUsedForBestFit",
                         &TextGenerator_GetFontSizeUsedForBestFit);

    RegisterInternalCall("ZelvoEngine.GUILayer::INTERNAL_CALL_HitTest", &GUILayer_HitTest);

    RegisterInternalCall("ZelvoEngine.TextMesh::get_text", &TextMesh_GetText);
    RegisterInternalCall("ZelvoEngine.TextMesh::set_text", &TextMesh_SetText);
    RegisterInternalCall("ZelvoEngine.TextMesh::get_font", &TextMesh_GetFont);
    RegisterInternalCall("ZelvoEngine.TextMesh::set_font", &TextMesh_SetFont);
    RegisterInternalCall("ZelvoEngine.TextMesh::set_offsetZ", &TextMesh_SetOffsetZ);
    RegisterInternalCall("ZelvoEngine.TextMesh::get_characterSize", &TextMesh_GetCharacterSize);
    RegisterInternalCall("ZelvoEngine.TextMesh::set_characterSize", &TextMesh_SetCharacterSize);
    RegisterInternalCall("ZelvoEngine.TextMesh::get_lineSpacing", &TextMesh_GetLineSpacing);
    RegisterInternalCall("ZelvoEngine.TextMesh::set_lineSpacing", &TextMesh_SetLineSpacing);
    RegisterInternalCall("ZelvoEngine.TextMesh::INTERNAL_get_color", &TextMesh_GetColor);
    RegisterInternalCall("ZelvoEngine.TextMesh::INTERNAL_set_color", &TextMesh_SetColor);
}
