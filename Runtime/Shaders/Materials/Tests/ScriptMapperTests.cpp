// Finding shaders by name: exact names, the rename table, hidden duplicates,
// the stored form and the lookup of referenced shaders.

#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestEnvironment.h"

namespace materialtest
{
const char* const kFlatShader = R"(Shader "Test/Named" { SubShader { Pass { Color (1,1,1,1) } } })";

// The stored form: (instance ID, name) pairs as written without file references.
std::vector<uint8_t> StoredMapper(const std::vector<std::pair<int32_t, std::string>>& entries)
{
    std::vector<uint8_t> bytes;
    auto put = [&](const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    const int32_t count = int32_t(entries.size());
    put(&count, 4);
    for (const auto& entry : entries)
    {
        const int32_t pair[2] = { entry.first, 0 };
        put(pair, 8);
        const int32_t length = int32_t(entry.second.size());
        put(&length, 4);
        put(entry.second.data(), entry.second.size());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    return bytes;
}

class ScriptMapperTest : public MaterialTest
{
};

TEST_F(ScriptMapperTest, RenameTableAndCaseSensitiveNames)
{
    Shader* specular = MakeShader(kFlatShader);
    Shader* diffuse = MakeShader(kFlatShader);
    mapper->AddShader(specular, "Specular");
    mapper->AddShader(diffuse, "Diffuse");
    EXPECT_EQ(mapper->FindShader(" Glossy"), specular);
    EXPECT_EQ(mapper->FindShader("Diffuse"), diffuse);
    EXPECT_EQ(mapper->FindShader("diffuse"), nullptr);
    EXPECT_EQ(mapper->FindShader("Glossy"), nullptr);
    // The new name is not looked up in the table again.
    EXPECT_EQ(FindRenamedShaderName(" Diffuse (fast)"), std::string("Legacy Shaders/Diffuse Fast"));
    EXPECT_EQ(FindRenamedShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"),
              std::string("Nature/Terrain/Diffuse"));

    Shader* glossy = MakeShader(kFlatShader);
    mapper->AddShader(glossy, " Glossy");
    EXPECT_EQ(mapper->FindShader(" Glossy"), glossy);
}

TEST_F(ScriptMapperTest, HiddenDuplicatesDoNotReplaceAndFirstStoredNameWins)
{
    // Shaders of one name are taken in instance-ID order.
    Shader* a = MakeShader(kFlatShader);
    Shader* b = MakeShader(kFlatShader);
    Shader* first = a->GetInstanceID() < b->GetInstanceID() ? a : b;
    Shader* second = first == a ? b : a;
    mapper->AddShader(second, "Shared");
    mapper->AddShader(first, "Shared");
    EXPECT_EQ(mapper->FindShader("Shared"), second);
    second->SetHideFlags(13);
    EXPECT_EQ(mapper->FindShader("Shared"), first);
    second->SetHideFlags(15);
    EXPECT_EQ(mapper->FindShader("Shared"), first);
    second->SetHideFlags(5); // not all three bits
    EXPECT_EQ(mapper->FindShader("Shared"), second);

    // One shader stored twice keeps its first name; a dangling reference resolves to nothing.
    const std::vector<uint8_t> bytes =
        StoredMapper({ { first->GetInstanceID(), "Kept" }, { first->GetInstanceID(), "Dropped" }, { 2468, "Gone" } });
    ScriptMapper* read = Keep(static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID)));
    ASSERT_TRUE(ReadObjectFromVector(*read, bytes, 0));
    EXPECT_EQ(read->FindShader("Kept"), first);
    EXPECT_EQ(read->FindShader("Dropped"), nullptr);
    EXPECT_EQ(read->FindShader("Gone"), nullptr);

    // Written back in instance-ID order, one name per shader.
    std::vector<uint8_t> written;
    ASSERT_TRUE(WriteObjectToVector(*read, written, 0));
    const int32_t low = std::min(first->GetInstanceID(), 2468);
    const int32_t high = std::max(first->GetInstanceID(), 2468);
    auto nameOf = [&](int32_t id) { return id == 2468 ? std::string("Gone") : std::string("Kept"); };
    EXPECT_EQ(written, StoredMapper({ { low, nameOf(low) }, { high, nameOf(high) } }));

    // A count past the bytes that remain reads as an empty map.
    std::vector<uint8_t> hostile = StoredMapper({});
    hostile[0] = 0xFF;
    hostile.resize(4);
    ScriptMapper* refused = Keep(static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID)));
    EXPECT_FALSE(ReadObjectFromVector(*refused, hostile, 0));
    EXPECT_TRUE(refused->GetShaders().GetObjectToName().empty());
}

TEST_F(ScriptMapperTest, ReferencedShadersJoinTheDependencyListOnce)
{
    Shader* target = MakeShader(R"(Shader "Test/Target" { SubShader { Pass { Color (1,0,0,1) } } })");
    mapper->AddShader(target, "Test/Target");
    std::vector<int32_t> dependencies;
    EXPECT_EQ(FindReferencedShader("Test/Target", dependencies, false), target);
    EXPECT_EQ(FindReferencedShader("Test/Target", dependencies, false), target);
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0], target->GetInstanceID());

    // Search-list-only matches the parsed names of the list alone.
    std::vector<int32_t> list = { target->GetInstanceID() };
    EXPECT_EQ(FindReferencedShader("Test/Target", list, true), target);
    EXPECT_EQ(FindReferencedShader("Test/Other", list, true), nullptr);
    EXPECT_EQ(list.size(), 1u);
}
}
