// Styles in script fields: stored and loaded through the engine record, their type tree, their nine
// references remapped, and the style told after each load so that it reads its font again.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"

namespace guistylefieldtest
{
// Round trips of GUI styles held in script fields are checked byte by byte, member by member and
// reference by reference. The holder has one style field and one style array, and the fixture's
// Write and Read send all its fields through the binary transfers. Other tests run the same fields
// through the type tree and the ID remapping instead. Expected sizes and offsets depend on the
// single style coming before the array in the stream. The fixture's font links the stored ID to
// the script object that a loaded style should hand out.
class StyleHolder : public managed::Object
{
    MANAGED_CLASS(StyleHolder, managed::Object)
public:
    managed::Ref<ZelvoEngine::GUIStyle> m_Style;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GUIStyle>>> m_Styles;
};
}  // namespace guistylefieldtest

MANAGED_REGISTER(guistylefieldtest::StyleHolder, kIMGUITestScripts, "", "StyleHolder")
{
    // The registration order is the stream order: the style record comes first, then the array
    // count and its elements. Swapping the two lines would move the count that the corruption test
    // overwrites.
    MANAGED_FIELD(m_Style);
    MANAGED_FIELD(m_Styles);
}

namespace
{
using guistylefieldtest::StyleHolder;
using StyleRef = managed::Ref<ZelvoEngine::GUIStyle>;

::GUIStyle& Native(const StyleRef& style)
{
    // The leading :: picks the engine record, not the script class of the same name. The reference
    // points into the style's own native memory and is valid only while the style lives.
    return *static_cast<::GUIStyle*>(style->nativePtr);
}

// Owns one font per test, which the styles refer to by instance ID, and the helpers that write and
// read a holder.
class GUIStyleFieldTransferTest : public ::testing::Test
{
protected:
    GUIStyleFieldTransferTest()
    {
        StartIMGUITestEngineOnce();
        // Runs once per process. The font class is registered only if no type record exists yet,
        // and the script class table is rebuilt after that, because it can only cover classes
        // already registered.
        static bool s_Registered = [] {
            if (Object::GetTypeRecord(kFontClassID) == nullptr)
            {
                RegisterFontClass();
                CallClassRegisterCallbacks();
            }
            // Fonts get their script class, so that a style can hand its font to scripts.
            GetMonoManager().RebuildClassIDToScriptingClass();
            return true;
        }();
        (void)s_Registered;
        // Made in memory and brought through Reset and AwakeFromLoad, so that it has an instance
        // ID and a script wrapper to compare with. The destructor destroys it.
        m_Font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
        m_Font->Reset();
        m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    ~GUIStyleFieldTransferTest() override { DestroySingleObject(m_Font); }

    // Serializes the registered fields of the instance, taking the field list from its class.
    // CompleteWriting has to come before the return, so that data still held by the cached writer
    // reaches the vector.
    static std::vector<uint8_t> Write(managed::Object* instance)
    {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Init(sink);
        TransferScriptFieldsWrite(transfer, instance, instance->GetClass(), nullptr);
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }

    // Loads the bytes into the fields of an existing instance and returns the position where
    // reading ended. Equal to the size of the data, it shows that the fields consumed exactly what
    // was written.
    static uint64_t Read(const std::vector<uint8_t>& bytes, managed::Object* instance)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        TransferScriptFieldsRead(transfer, instance, instance->GetClass(), nullptr);
        return transfer.GetCachedReader().End();
    }

    // Fills a record with values that are easy to tell apart, spread over the states, offsets,
    // font, flags and sizes. Members not set here, such as the font style and the fixed height,
    // keep their defaults and are still compared. The name length matters to callers: five letters
    // take 8 bytes when padded.
    StyleRef MakeStyle(const char* name)
    {
        StyleRef style = managed::New<ZelvoEngine::GUIStyle>();
        ::GUIStyle& native = Native(style);
        native.name = name;
        // A plain number with no texture created for it here; the tests only need the ID to come
        // back unchanged.
        native.states[::GUIStyle::kHover].background = 4242;
        native.states[::GUIStyle::kOnFocused].textColor = ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f);
        // The order is left, right, top, bottom. The negative right side shows that the sign
        // survives, and the reload check looks for this -2.
        native.offsets[::GUIStyle::kPadding] = RectOffset{1, -2, 3, 4};
        native.offsets[::GUIStyle::kOverflow] = RectOffset{5, 6, 7, 8};
        native.font = m_Font->GetInstanceID();
        native.fontSize = 17;
        native.alignment = 4;
        native.wordWrap = true;
        native.richText = false;
        native.imagePosition = kImageAbove;
        native.contentOffset = Vector2f(1.5f, -2.5f);
        native.fixedWidth = 120.0f;
        native.stretchWidth = false;
        native.stretchHeight = true;
        return style;
    }

    Font* m_Font = nullptr;
};

// Compares member by member and goes on after a mismatch, so one run reports every difference. The
// loop index is added to the message to tell which state or offset failed. A member added to the
// record is covered only once it is listed here.
void ExpectSameRecord(const ::GUIStyle& actual, const ::GUIStyle& expected)
{
    EXPECT_EQ(actual.name, expected.name);
    for (int i = 0; i < ::GUIStyle::kStateCount; ++i)
    {
        EXPECT_EQ(actual.states[i].background, expected.states[i].background) << i;
        EXPECT_EQ(actual.states[i].textColor, expected.states[i].textColor) << i;
    }
    for (int i = 0; i < ::GUIStyle::kOffsetCount; ++i)
    {
        EXPECT_EQ(actual.offsets[i].left, expected.offsets[i].left) << i;
        EXPECT_EQ(actual.offsets[i].right, expected.offsets[i].right) << i;
        EXPECT_EQ(actual.offsets[i].top, expected.offsets[i].top) << i;
        EXPECT_EQ(actual.offsets[i].bottom, expected.offsets[i].bottom) << i;
    }
    EXPECT_EQ(actual.font, expected.font);
    EXPECT_EQ(actual.fontSize, expected.fontSize);
    EXPECT_EQ(actual.fontStyle, expected.fontStyle);
    EXPECT_EQ(actual.alignment, expected.alignment);
    EXPECT_EQ(actual.wordWrap, expected.wordWrap);
    EXPECT_EQ(actual.richText, expected.richText);
    EXPECT_EQ(actual.textClipping, expected.textClipping);
    EXPECT_EQ(actual.imagePosition, expected.imagePosition);
    EXPECT_EQ(actual.contentOffset.x, expected.contentOffset.x);
    EXPECT_EQ(actual.contentOffset.y, expected.contentOffset.y);
    EXPECT_EQ(actual.fixedWidth, expected.fixedWidth);
    EXPECT_EQ(actual.fixedHeight, expected.fixedHeight);
    EXPECT_EQ(actual.stretchWidth, expected.stretchWidth);
    EXPECT_EQ(actual.stretchHeight, expected.stretchHeight);
}

TEST_F(GUIStyleFieldTransferTest, StylesInFieldsAndArraysLoadBackIntoNewStylesThatReadTheirFontAgain)
{
    managed::Ref<StyleHolder> source = managed::New<StyleHolder>();
    source->m_Style = MakeStyle("panel");
    // Only element 0 is set; element 1 stays null on purpose, to show what a null element turns
    // into after loading.
    source->m_Styles = managed::Array<StyleRef>::New(2);
    (*source->m_Styles)[0] = MakeStyle("first");
    std::vector<uint8_t> bytes = Write(source.Get());
    // Three records (the null element written as the defaults), two five-letter names padded to 8
    // bytes, and the array count.
    EXPECT_EQ(bytes.size(), 3 * kStoredGUIStyleMinimumSize + 8 + 8 + 4);

    managed::Ref<StyleHolder> target = managed::New<StyleHolder>();
    EXPECT_EQ(Read(bytes, target.Get()), bytes.size());
    ASSERT_FALSE(target->m_Style.IsNull());
    ExpectSameRecord(Native(target->m_Style), Native(source->m_Style));
    // The stream holds only the font's ID. A matching script object therefore shows that the style
    // resolved the font after the load.
    EXPECT_EQ(static_cast<managed::Object*>(target->m_Style->m_FontInternal.Get()), ObjectToScriptingWrapper(m_Font));
    ASSERT_FALSE(target->m_Styles.IsNull());
    ASSERT_EQ(target->m_Styles->GetLength(), 2);
    ExpectSameRecord(Native((*target->m_Styles)[0]), Native((*source->m_Styles)[0]));
    ASSERT_FALSE((*target->m_Styles)[1].IsNull());
    ExpectSameRecord(Native((*target->m_Styles)[1]), ::GUIStyle());

    // A second load reuses the field's style and the state objects it handed out.
    StyleRef kept = target->m_Style;
    // Taken before the native padding is zeroed. If the second load brings -2 back through this
    // same object, it still looks at the style's current record and not at an old copy.
    managed::Ref<ZelvoEngine::RectOffset> padding = kept->get_padding();
    Native(kept).offsets[::GUIStyle::kPadding] = RectOffset{};
    Read(bytes, target.Get());
    EXPECT_EQ(target->m_Style.Get(), kept.Get());
    EXPECT_EQ(padding->get_right(), -2);
}

TEST_F(GUIStyleFieldTransferTest, ANullFieldWritesTheDefaultsAndStaysNull)
{
    managed::Ref<StyleHolder> source = managed::New<StyleHolder>();
    std::vector<uint8_t> bytes = Write(source.Get());
    // An unset style still takes a full record with an empty name, and a null array takes only its
    // 4-byte count.
    EXPECT_EQ(bytes.size(), kStoredGUIStyleMinimumSize + 4);
    // Writing must not fill the source field as a side effect, whereas reading creates a style in
    // the target.
    EXPECT_TRUE(source->m_Style.IsNull());
    managed::Ref<StyleHolder> target = managed::New<StyleHolder>();
    Read(bytes, target.Get());
    ASSERT_FALSE(target->m_Style.IsNull());
    ExpectSameRecord(Native(target->m_Style), ::GUIStyle());
}

TEST_F(GUIStyleFieldTransferTest, CorruptCountsAndShortStreamsNeverReachPastTheData)
{
    managed::Ref<StyleHolder> source = managed::New<StyleHolder>();
    source->m_Style = MakeStyle("panel");
    source->m_Styles = managed::Array<StyleRef>::New(1);
    // The layout is one record with "panel" padded to 8 bytes, then the 4-byte count, then one
    // default record for the null element.
    std::vector<uint8_t> bytes = Write(source.Get());
    // The array count after the first record claims a million styles.
    const size_t countAt = kStoredGUIStyleMinimumSize + 8;
    std::vector<uint8_t> corrupt = bytes;
    const int32_t huge = 1 << 20;
    // Copied as bytes because the count sits at an arbitrary offset in a byte vector. The value is
    // 1048576, while the data after it holds a single record.
    std::memcpy(corrupt.data() + countAt, &huge, sizeof(huge));
    managed::Ref<StyleHolder> target = managed::New<StyleHolder>();
    Read(corrupt, target.Get());
    // Either outcome is accepted, a null array or an empty one; what matters is that the claimed
    // length is not taken over.
    EXPECT_TRUE(target->m_Styles.IsNull() || target->m_Styles->GetLength() == 0);
    // A stream cut inside the first record.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 100);
    managed::Ref<StyleHolder> other = managed::New<StyleHolder>();
    // The reported end must stay within the 100 bytes given, although the record asks for more.
    EXPECT_LE(Read(cut, other.Get()), cut.size());
}

TEST_F(GUIStyleFieldTransferTest, TheTypeTreeNamesEveryStoredMemberInStreamOrder)
{
    // Both fields are left null, so the tree has to come from the declared field types and not
    // from values.
    managed::Ref<StyleHolder> holder = managed::New<StyleHolder>();
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // Opens the root node that the fields are attached to. It needs the matching EndTransfer, and
    // the paths below start beneath it, without "Base".
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, kNoFieldFlags);
    TransferScriptFieldsTypeTree(transfer, holder.Get(), holder->GetClass(), nullptr);
    transfer.EndTransfer();
    const TypeTree* style = FindTypeTreeByPath(tree, "m_Style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_Type, "GUIStyle");
    std::vector<std::string> names;
    for (const TypeTree* child : style->m_Children)
        names.push_back(child->m_Name);
    // The name, eight states, four offsets and thirteen single members, 26 in all. The vectors are
    // compared in order, so a swapped pair fails just as a missing member does.
    const std::vector<std::string> expected = {
        "m_Name",       "m_Normal",      "m_Hover",       "m_Active",        "m_Focused",      "m_OnNormal",
        "m_OnHover",    "m_OnActive",    "m_OnFocused",   "m_Border",        "m_Margin",       "m_Padding",
        "m_Overflow",   "m_Font",        "m_FontSize",    "m_FontStyle",     "m_Alignment",    "m_WordWrap",
        "m_RichText",   "m_TextClipping", "m_ImagePosition", "m_ContentOffset", "m_FixedWidth", "m_FixedHeight",
        "m_StretchWidth", "m_StretchHeight"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Style.m_Hover.m_Background")->m_Type, "PPtr<Texture2D>");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Style.m_Hover.m_TextColor")->m_Type, "ColorRGBA");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Style.m_Font")->m_Type, "PPtr<Font>");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Style.m_Padding.m_Bottom")->m_ByteSize, 4);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Style.m_StretchHeight")->m_ByteSize, 1);
    // Tests a single bit, so other flags on the node do not matter.
    EXPECT_NE(FindTypeTreeByPath(tree, "m_Style.m_ContentOffset")->m_MetaFlag & 0x200000, 0);
    const TypeTree* element = FindTypeTreeByPath(tree, "m_Styles.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "GUIStyle");
    // An array element must list as many members as the single field does, since both describe the
    // same record.
    EXPECT_EQ(element->m_Children.size(), expected.size());
}

// Stands in for the ID remapper: it logs each ID in the order asked and returns the mapped one. An
// ID without a mapping comes back unchanged, so references outside the map keep their value.
class MapFunctor : public GenerateIDFunctor
{
public:
    std::map<int32_t, int32_t> mapping;
    std::vector<int32_t> seen;
    int32_t GenerateInstanceID(int32_t instanceID, int32_t) override
    {
        seen.push_back(instanceID);
        auto found = mapping.find(instanceID);
        return found == mapping.end() ? instanceID : found->second;
    }
};

TEST_F(GUIStyleFieldTransferTest, RemappingVisitsTheEightBackgroundsThenTheFontAndTellsTheStyle)
{
    managed::Ref<StyleHolder> holder = managed::New<StyleHolder>();
    holder->m_Style = managed::New<ZelvoEngine::GUIStyle>();
    // Consecutive IDs from 100 to 107 make the visiting order readable in the log, with 555 for
    // the font after them.
    for (int i = 0; i < ::GUIStyle::kStateCount; ++i)
        Native(holder->m_Style).states[i].background = 100 + i;
    Native(holder->m_Style).font = 555;
    holder->m_Styles = managed::Array<StyleRef>::New(1);

    MapFunctor functor;
    // Only two of the nine references are mapped. The others show that an unmapped ID is left as
    // it was.
    functor.mapping = {{103, 903}, {555, m_Font->GetInstanceID()}};
    RemapPPtrTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(transfer, holder.Get(), holder->GetClass(), nullptr);

    const std::vector<int32_t> fieldOrder = {100, 101, 102, 103, 104, 105, 106, 107, 555};
    // At least nine, not exactly nine: the array's element may add visits of its own after those
    // of the single field.
    ASSERT_GE(functor.seen.size(), fieldOrder.size());
    EXPECT_EQ(std::vector<int32_t>(functor.seen.begin(), functor.seen.begin() + 9), fieldOrder);
    // 103 belonged to state 3 and is replaced, while its neighbour 104 in state 4 stays, so the
    // new ID went back to the right slot.
    EXPECT_EQ(Native(holder->m_Style).states[3].background, 903);
    EXPECT_EQ(Native(holder->m_Style).states[4].background, 104);
    EXPECT_EQ(Native(holder->m_Style).font, m_Font->GetInstanceID());
    // The style read its new font; the null element became a default style.
    EXPECT_EQ(static_cast<managed::Object*>(holder->m_Style->m_FontInternal.Get()), ObjectToScriptingWrapper(m_Font));
    ASSERT_FALSE((*holder->m_Styles)[0].IsNull());
    EXPECT_EQ(Native((*holder->m_Styles)[0]).font, 0);
}
}  // namespace
