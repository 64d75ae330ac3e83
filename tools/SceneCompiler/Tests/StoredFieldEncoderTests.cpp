/*
 * Encodes small JSON field sets against a hand-built type tree and compares the resulting bytes or
 * the error text. Encode() joins the pieces: it parses the JSON, pairs it with the tree and a
 * default object, runs EncodeStoredFields and returns the bytes with any error. Both tests are
 * tables of inputs run through that helper, one for accepted values and one for refused ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"
#include "tools/SceneCompiler/SceneValue.h"
#include "tools/SceneCompiler/StoredFieldEncoder.h"

namespace storedfieldencodertests_detail
{
class NoReferences : public SceneReferenceResolver
{
public:
    // The fields in these tests are plain numbers, so a lookup would be unexpected; refusing it
    // turns one into a visible error.
    bool Resolve(const SceneValue&, int32_t&, int32_t&, std::string& message) override
    {
        message = "no references here";
        return false;
    }
};

// The stored layout a script component with a bool field and an int field gets: the bool as an
// aligned UInt8, then the int.
TypeTree ScriptFieldsTree()
{
    TypeTree root;
    root.m_Type = "MonoBehaviour";
    root.m_Name = "Base";
    TypeTree& flag = root.AddChild();
    flag.m_Type = "UInt8";
    flag.m_Name = "ready";
    flag.m_ByteSize = 1;
    // The alignment pads the one-byte flag to four bytes, so count starts at offset 4 and an
    // object takes 8 bytes, the length of the defaults in Encode().
    flag.m_MetaFlag = kAlignBytesFlag;
    TypeTree& count = root.AddChild();
    count.m_Type = "int";
    count.m_Name = "count";
    count.m_ByteSize = 4;
    return root;
}

struct Encoded
{
    std::vector<uint8_t> bytes;
    std::string error;
};

Encoded Encode(const char* json)
{
    static const TypeTree tree = ScriptFieldsTree();
    // The default object: ready holds 7, so that both true and false show as a change; count 5.
    static const std::vector<uint8_t> defaults = {7, 0, 0, 0, 5, 0, 0, 0};
    SceneValue fields;
    std::string parseError;
    EXPECT_TRUE(ParseSceneValue(json, "test", fields, parseError)) << parseError;
    StoredObjectSource source;
    // The source only points at the tree, defaults and parsed fields, so they must outlive the
    // EncodeStoredFields call.
    source.tree = &tree;
    source.defaults = &defaults;
    source.fields = &fields;
    source.line = 1;
    source.objectName = "Script";
    NoReferences references;
    SceneDiagnostics diagnostics("test");
    Encoded result;
    if (!EncodeStoredFields(source, references, diagnostics, result.bytes))
        result.error = diagnostics.GetError();
    return result;
}
}  // namespace storedfieldencodertests_detail

using namespace storedfieldencodertests_detail;

TEST(StoredFieldEncoderTest, AScriptBoolFieldTakesTrueAndFalseAsWellAsIntegers)
{
    const struct
    {
        const char* fields;
        uint8_t stored;
    } cases[] = {
        {R"({"ready": true})", 1},
        {R"({"ready": false})", 0},
        {R"({"ready": 1})", 1},
        {R"({"ready": 0})", 0},
        {R"({"ready": 255})", 255},
        {R"({})", 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        Encoded encoded = Encode(c.fields);
        EXPECT_EQ(encoded.error, "");
        // Only the first byte may differ between cases: the padding and count keep their defaults,
        // and an empty object keeps 7.
        EXPECT_EQ(encoded.bytes, (std::vector<uint8_t>{c.stored, 0, 0, 0, 5, 0, 0, 0}));
    }
}

TEST(StoredFieldEncoderTest, OtherValuesForAScriptBoolAndTrueOrFalseForAnIntAreStillRefused)
{
    // 256 is one above the largest value the test before accepts.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"ready": 256})", "test:1: field 'ready' of Script: the value does not fit a field of type 'UInt8'"},
        {R"({"ready": "yes"})", "test:1: field 'ready' of Script: expected an integer, found a string"},
        {R"({"count": true})", "test:1: field 'count' of Script: expected an integer, found true or false"},
    };
    for (const auto& [fields, error] : cases)
        EXPECT_EQ(Encode(fields).error, error) << fields;
}
