/*
 * Writes the GUI skin, its script and its flat textures as description text, parses that text and
 * appends the results to the objects of the "defaultResources" section. Two constant tables drive
 * it: one lists the textures in local ID order, the other the styles, which name their textures by
 * those IDs. Objects refer to each other by label, so the script's and textures' labels are
 * settled first, reusing objects the description already has at those IDs, and the skin's text
 * comes last. The colour look-up reads the same texture table and needs no description.
 */
#include "tools/SceneCompiler/BuiltInGUISkin.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/Object.h"
#include "tools/SceneCompiler/SceneValue.h"
#include "tools/SceneCompiler/ScriptComponentLayout.h"

namespace builtinguiskin_detail
{
constexpr int kSkinLocalID = 11000;
constexpr int kScriptLocalID = 12001;
// Texture local IDs run on from here in the order of kTextures: 11006 is index 5, "button".
constexpr int kFirstTextureLocalID = 11001;
// Pixels a side; at 4 bytes a pixel each texture has 8 * 8 * 4 = 256 bytes of image data.
constexpr int kTextureSize = 8;
// The script's "id", unless the description gives a script with a text "id" of its own.
const char* const kScriptLabel = "zelvo builtin GUISkin script";

struct SkinTexture
{
    // Written out as m_Name only. Styles find a texture by its place in the table, so the spelling
    // here has no effect on which image a style gets.
    const char* name;
    uint8_t rgb[3];
};

// In the table's order of local IDs.
const SkinTexture kTextures[] = {
    {"box", {64, 64, 64}},
    {"button active", {32, 96, 160}},
    {"button hover", {112, 112, 112}},
    {"button on hover", {64, 128, 192}},
    {"button on", {48, 112, 176}},
    {"button", {96, 96, 96}},
    {"horizontal scrollbar thumb", {128, 128, 128}},
    {"horizontal scrollbar", {40, 40, 40}},
    {"horizontalslider", {40, 40, 40}},
    {"slider thumb active", {32, 96, 160}},
    {"slider thumb", {128, 128, 128}},
    {"slidert humb hover", {160, 160, 160}},
    {"toggle active", {32, 96, 160}},
    {"toggle hover", {112, 112, 112}},
    {"toggle on hover", {64, 128, 192}},
    {"toggle on", {48, 112, 176}},
    {"toggle on active", {32, 96, 160}},
    {"toggle", {96, 96, 96}},
    {"vertical scrollbar thumb", {128, 128, 128}},
    {"vertical scrollbar", {40, 40, 40}},
    {"verticalslider", {40, 40, 40}},
    {"window on", {80, 80, 96}},
    {"window", {72, 72, 72}},
    {"textfield", {24, 24, 24}},
    {"textfield on", {16, 16, 48}},
    {"textfield hover", {32, 32, 32}},
};
constexpr int kTextureCount = static_cast<int>(sizeof(kTextures) / sizeof(kTextures[0]));

// The enumerators count up from 11001 and must keep the order of kTextures, because StyleValue
// turns one into a table index by subtraction. An entry inserted in just one of the two lists
// would shift the images of the styles that use later textures.
enum TextureID
{
    kBox = 11001, kButtonActive, kButtonHover, kButtonOnHover, kButtonOn, kButton, kHScrollbarThumb, kHScrollbar,
    kHSlider, kSliderThumbActive, kSliderThumb, kSliderThumbHover, kToggleActive, kToggleHover, kToggleOnHover,
    kToggleOn, kToggleOnActive, kToggle, kVScrollbarThumb, kVScrollbar, kVSlider, kWindowOn, kWindow, kTextField,
    kTextFieldOn, kTextFieldHover
};

// One style: the eight states' backgrounds (0 for none) and the offsets as left, right, top, bottom.
struct SkinStyle
{
    // The style's key among the skin's fields; the name after it becomes the style's own m_Name.
    const char* field;
    const char* name;
    // Slots follow kStateFields. A shorter initialiser leaves the rest 0, so m_box's {kBox} gives
    // m_Normal a background and the other seven states null.
    int backgrounds[8];
    int border[4];
    int margin[4];
    int padding[4];
    int alignment;
    bool wordWrap;
    int textClipping;
    float contentOffset[2];
    float fixedWidth, fixedHeight;
    bool stretchWidth, stretchHeight;
};

// SkinEntry writes the rows in this order. The m_window row fills slots 0 and 4, so m_Normal gets
// kWindow and m_OnNormal gets kWindowOn, while its other states have no background.
const SkinStyle kStyles[] = {
    {"m_box", "box", {kBox}, {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}, 1, false, 0, {0, 0}, 0, 0, true, false},
    {"m_button", "button", {kButton, kButtonHover, kButtonActive, 0, kButtonOn, kButtonOnHover, kButtonActive, 0},
     {4, 4, 4, 4}, {4, 4, 4, 4}, {6, 6, 3, 3}, 4, false, 1, {0, 0}, 0, 0, true, false},
    {"m_toggle", "toggle", {kToggle, kToggleHover, kToggleActive, 0, kToggleOn, kToggleOnHover, kToggleOnActive, 0},
     {14, 0, 14, 0}, {4, 4, 4, 4}, {15, 0, 3, 0}, 0, false, 1, {0, 0}, 0, 0, true, false},
    {"m_label", "label", {0}, {0, 0, 0, 0}, {4, 4, 4, 4}, {2, 2, 3, 3}, 0, true, 0, {0, 0}, 0, 0, true, false},
    {"m_textField", "textfield", {kTextField, kTextFieldHover, 0, kTextFieldOn, kTextFieldOn, 0, 0, 0}, {3, 3, 3, 3},
     {4, 4, 4, 4}, {3, 3, 3, 3}, 0, false, 1, {0, 0}, 0, 0, true, false},
    {"m_textArea", "textarea", {kTextField, kTextFieldHover, 0, kTextFieldOn, kTextFieldOn, 0, 0, 0}, {3, 3, 3, 3},
     {4, 4, 4, 4}, {3, 3, 3, 3}, 0, true, 1, {0, 0}, 0, 0, true, false},
    {"m_window", "window", {kWindow, 0, 0, 0, kWindowOn, 0, 0, 0}, {4, 4, 4, 4}, {0, 0, 0, 0}, {6, 6, 20, 6}, 1,
     false, 0, {0, -18}, 0, 0, true, false},
    {"m_horizontalSlider", "horizontalslider", {kHSlider}, {3, 3, 0, 0}, {4, 4, 4, 4}, {0, 0, 0, 0}, 0, false, 1,
     {0, 0}, 0, 12, true, false},
    {"m_horizontalSliderThumb", "horizontalsliderthumb", {kSliderThumb, kSliderThumbHover, kSliderThumbActive},
     {4, 4, 0, 0}, {0, 0, 0, 0}, {6, 6, 0, 0}, 0, false, 1, {0, 0}, 12, 12, false, false},
    {"m_verticalSlider", "verticalslider", {kVSlider}, {0, 0, 3, 3}, {4, 4, 4, 4}, {0, 0, 0, 0}, 0, false, 1,
     {0, 0}, 12, 0, false, true},
    {"m_verticalSliderThumb", "verticalsliderthumb", {kSliderThumb, kSliderThumbHover, kSliderThumbActive},
     {0, 0, 4, 4}, {0, 0, 0, 0}, {0, 0, 6, 6}, 0, false, 1, {0, 0}, 12, 12, false, false},
    {"m_horizontalScrollbar", "horizontalscrollbar", {kHScrollbar}, {4, 4, 0, 0}, {4, 4, 1, 4}, {0, 0, 0, 0}, 0,
     false, 1, {0, 0}, 0, 15, true, false},
    {"m_horizontalScrollbarThumb", "horizontalscrollbarthumb", {kHScrollbarThumb}, {4, 4, 0, 0}, {0, 0, 1, 0},
     {6, 6, 0, 0}, 0, false, 1, {0, 0}, 0, 13, true, false},
    {"m_horizontalScrollbarLeftButton", "horizontalscrollbarleftbutton", {0}, {0, 0, 0, 0}, {0, 0, 0, 0},
     {0, 0, 0, 0}, 0, false, 1, {0, 0}, 0, 0, false, false},
    {"m_horizontalScrollbarRightButton", "horizontalscrollbarrightbutton", {0}, {0, 0, 0, 0}, {0, 0, 0, 0},
     {0, 0, 0, 0}, 0, false, 1, {0, 0}, 0, 0, false, false},
    {"m_verticalScrollbar", "verticalscrollbar", {kVScrollbar}, {0, 0, 4, 4}, {1, 4, 4, 4}, {0, 0, 1, 1}, 0, false,
     1, {0, 0}, 15, 0, false, true},
    {"m_verticalScrollbarThumb", "verticalscrollbarthumb", {kVScrollbarThumb}, {0, 0, 4, 4}, {1, 0, 0, 0},
     {0, 0, 6, 6}, 0, false, 1, {0, 0}, 13, 0, false, true},
    {"m_verticalScrollbarUpButton", "verticalscrollbarupbutton", {0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0,
     false, 1, {0, 0}, 0, 0, false, false},
    {"m_verticalScrollbarDownButton", "verticalscrollbardownbutton", {0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
     0, false, 1, {0, 0}, 0, 0, false, false},
    {"m_ScrollView", "scrollview", {0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 0, {0, 0}, 0, 0, true,
     false},
};

// Light text on the dark backgrounds; white while hovered or pressed.
const char* const kTextColors[8] = {"[0.9, 0.9, 0.9, 1]", "[1, 1, 1, 1]", "[1, 1, 1, 1]", "[1, 1, 1, 1]",
                                    "[0.9, 0.9, 0.9, 1]", "[1, 1, 1, 1]", "[1, 1, 1, 1]", "[1, 1, 1, 1]"};
// Position i belongs with backgrounds[i] and kTextColors[i]; reordering one of the three means
// reordering the others.
const char* const kStateFields[8] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                     "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};

// Reads exactly four integers from the pointer, so {6, 6, 20, 6} becomes "[6, 6, 20, 6]".
std::string Offsets(const int* sides)
{
    return "[" + std::to_string(sides[0]) + ", " + std::to_string(sides[1]) + ", " + std::to_string(sides[2]) + ", " +
           std::to_string(sides[3]) + "]";
}

// With %g a whole number has no decimal point (-18.0f gives "-18") and other values keep at most
// six significant digits, which fits easily in the buffer.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Takes a table index, not a local ID, and a label that must be the one the styles refer to, or
// their references would name nothing.
std::string TextureEntry(int index, const std::string& label)
{
    const SkinTexture& texture = kTextures[index];
    std::string pixels;
    // Eight hex digits and the terminating null: red, green, blue, then a fixed ff for alpha. The
    // box's {64, 64, 64} becomes "404040ff".
    char pixel[9];
    std::snprintf(pixel, sizeof(pixel), "%02x%02x%02xff", texture.rgb[0], texture.rgb[1], texture.rgb[2]);
    for (int i = 0; i < kTextureSize * kTextureSize; ++i)
        pixels += pixel;
    // Half the number of hex digits in pixels: 64 pixels of 8 digits are 512 digits, or 256 bytes.
    const int bytes = kTextureSize * kTextureSize * 4;
    return R"({"class": "Texture2D", "id": ")" + label + R"(", "localID": )" + std::to_string(kFirstTextureLocalID + index) +
           R"(, "fields": {"m_Name": ")" + texture.name + R"(", "m_Width": )" + std::to_string(kTextureSize) +
           R"(, "m_Height": )" + std::to_string(kTextureSize) + R"(, "m_CompleteImageSize": )" +
           std::to_string(bytes) + R"(, "m_TextureFormat": 4, "m_ImageCount": 1, "m_TextureDimension": 2,
           "image data": ")" + pixels + R"("}})";
}

// Built from the local ID, which makes each texture's label distinct.
std::string TextureLabel(int localID)
{
    return "zelvo builtin GUISkin texture " + std::to_string(localID);
}

// Needs one label for each entry of kTextures, in table order, whether the texture is given by the
// description or added here.
std::string StyleValue(const SkinStyle& style, const std::string* textureLabels)
{
    std::string value = R"({"m_Name": ")" + std::string(style.name) + "\"";
    for (int i = 0; i < 8; ++i)
    {
        const int texture = style.backgrounds[i];
        // 0 means no background and has to be caught before the subtraction, which would give a
        // negative index. kButton, 11006, reads textureLabels[5].
        std::string background =
            texture != 0 ? R"({"ref": ")" + textureLabels[texture - kFirstTextureLocalID] + "\"}" : "null";
        value += std::string(", \"") + kStateFields[i] + R"(": {"m_Background": )" + background +
                 R"(, "m_TextColor": )" + kTextColors[i] + "}";
    }
    // Overflow, font, font size and style, rich text and image position are the same for all
    // styles, so they are written here and have no column in the table.
    const int none[4] = {0, 0, 0, 0};
    value += ", \"m_Border\": " + Offsets(style.border) + ", \"m_Margin\": " + Offsets(style.margin) +
             ", \"m_Padding\": " + Offsets(style.padding) + ", \"m_Overflow\": " + Offsets(none);
    value += ", \"m_Font\": null, \"m_FontSize\": 0, \"m_FontStyle\": 0, \"m_Alignment\": " +
             std::to_string(style.alignment) + ", \"m_WordWrap\": " + (style.wordWrap ? "true" : "false") +
             ", \"m_RichText\": true, \"m_TextClipping\": " + std::to_string(style.textClipping) +
             ", \"m_ImagePosition\": 0, \"m_ContentOffset\": [" + Number(style.contentOffset[0]) + ", " +
             Number(style.contentOffset[1]) + "], \"m_FixedWidth\": " + Number(style.fixedWidth) +
             ", \"m_FixedHeight\": " + Number(style.fixedHeight) +
             ", \"m_StretchWidth\": " + (style.stretchWidth ? "true" : "false") +
             ", \"m_StretchHeight\": " + (style.stretchHeight ? "true" : "false") + "}";
    return value;
}

// The text in fields opens a brace that stays open while the styles and settings are added; the
// "}}" of the return closes first the fields, then the object.
std::string SkinEntry(const std::string& scriptLabel, const std::string* textureLabels)
{
    std::string fields = R"({"m_Name": "GameSkin", "m_Script": {"ref": ")" + scriptLabel + R"("}, "m_Font": null)";
    for (const SkinStyle& style : kStyles)
        fields += std::string(", \"") + style.field + "\": " + StyleValue(style, textureLabels);
    fields += R"(, "m_CustomStyles": [], "m_Settings": {"m_DoubleClickSelectsWord": 1,
        "m_TripleClickSelectsLine": 1, "m_CursorColor": [1, 1, 1, 1], "m_CursorFlashSpeed": -1,
        "m_SelectionColor": [0.5, 0.5, 1, 1]})";
    // The skin gets no "id", as none of the objects written here refers to it.
    return R"({"class": "MonoBehaviour", "localID": )" + std::to_string(kSkinLocalID) + R"(, "fields": )" + fields +
           "}}";
}

std::string ScriptEntry()
{
    return R"({"class": "MonoScript", "id": ")" + std::string(kScriptLabel) + R"(", "localID": )" +
           std::to_string(kScriptLocalID) + R"(, "fields": {"m_Name": "GUISkin", "m_ClassName": "GUISkin",
           "m_Namespace": "ZelvoEngine", "m_AssemblyName": ")" + kEngineAssemblyName + R"("}})";
}

// Null when "localID" is missing or not an integer, so callers can read the integer of a non-null
// result without checking its kind.
const SceneValue* LocalIDOf(const SceneValue& entry)
{
    const SceneValue* localID = entry.Find("localID");
    return localID != nullptr && localID->kind == SceneValue::kInteger ? localID : nullptr;
}

// Gives the first match. The pointer leads into objects.items, so it must not be used after items
// has grown.
SceneValue* FindEntry(SceneValue& objects, int localID)
{
    for (SceneValue& entry : objects.items)
        if (const SceneValue* id = LocalIDOf(entry); id != nullptr && id->integer == localID)
            return &entry;
    return nullptr;
}

// The label references name an object the description gives by; the label is added when it has none.
std::string LabelOfGivenEntry(SceneValue& entry, const std::string& label)
{
    if (const SceneValue* id = entry.Find("id"); id != nullptr && id->kind == SceneValue::kString)
        return id->text;
    entry.members.push_back(SceneMember{"id", MakeSceneString(label, entry.line)});
    return label;
}

// A negative class ID counts as a class the program lacks. Asked before the description is
// touched, so that such a program's description stays as it was.
bool ProgramHasSkinClasses()
{
    return Object::StringToClassID("Texture2D") >= 0 && Object::StringToClassID("MonoScript") >= 0 &&
           Object::StringToClassID("MonoBehaviour") >= 0 &&
           FindScriptClassForScene(kEngineAssemblyName, "ZelvoEngine", "GUISkin") != nullptr;
}
}  // namespace builtinguiskin_detail

using namespace builtinguiskin_detail;

void AddBuiltInGUISkin(SceneValue& root)
{
    SceneValue* section = nullptr;
    // A "defaultResources" of another kind is passed over here; with several of the right kind the
    // last one is used.
    for (SceneMember& member : root.members)
        if (member.key == "defaultResources" && member.value.kind == SceneValue::kObject)
            section = &member.value;
    if (section == nullptr || !ProgramHasSkinClasses())
        return;
    SceneValue* objects = nullptr;
    for (SceneMember& member : section->members)
        if (member.key == "objects")
            objects = member.value.kind == SceneValue::kArray ? &member.value : nullptr;
    if (objects == nullptr)
    {
        if (section->Find("objects") != nullptr)
            return;  // malformed: the compiler reports it
        section->members.push_back(SceneMember{"objects", MakeSceneList(section->line)});
        // Taken after the push, which may move the section's members to new storage.
        objects = &section->members.back().value;
    }
    // A described skin stands alone: neither the script nor any texture is added beside it.
    if (FindEntry(*objects, kSkinLocalID) != nullptr)
        return;

    // New objects collect as text and join the list only at the end, which keeps the pointers
    // FindEntry returns valid until then. Each entry before the skin brings its own comma.
    std::string text = "[";
    SceneValue* givenScript = FindEntry(*objects, kScriptLocalID);
    const std::string scriptLabel = givenScript != nullptr ? LabelOfGivenEntry(*givenScript, kScriptLabel) : kScriptLabel;
    if (givenScript == nullptr)
        text += ScriptEntry() + ",";
    std::string textureLabels[kTextureCount];
    for (int i = 0; i < kTextureCount; ++i)
    {
        const int localID = kFirstTextureLocalID + i;
        // A described texture keeps its fields and only lends its label, so the styles show that
        // image in place of the flat one.
        if (SceneValue* given = FindEntry(*objects, localID))
        {
            textureLabels[i] = LabelOfGivenEntry(*given, TextureLabel(localID));
            continue;
        }
        textureLabels[i] = TextureLabel(localID);
        text += TextureEntry(i, textureLabels[i]) + ",";
    }
    // The skin closes the list without a comma, and by now every label it refers to is known.
    text += SkinEntry(scriptLabel, textureLabels) + "]";

    SceneValue added;
    std::string error;
    // Entries are moved over only once the whole text has parsed, so the list never receives part
    // of the set.
    if (!ParseSceneValue(text, "built-in GUI skin", added, error))
        return;
    for (SceneValue& entry : added.items)
        objects->items.push_back(std::move(entry));
}

// Answers from the table alone, whatever a description has at that ID: 11003 is index 2 and gives
// 112, 112, 112. For IDs outside 11001 to 11026 it returns false and leaves rgb unwritten.
bool GetBuiltInGUISkinTextureColor(int localID, unsigned char rgb[3])
{
    const int index = localID - kFirstTextureLocalID;
    if (index < 0 || index >= kTextureCount)
        return false;
    for (int i = 0; i < 3; ++i)
        rgb[i] = kTextures[index].rgb[i];
    return true;
}
