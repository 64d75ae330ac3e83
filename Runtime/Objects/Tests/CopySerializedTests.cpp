#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/CopySerialized.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace copyserializedtests_detail
{
constexpr int kCopyAssetClassID = 38;
constexpr int kScriptLikeCopyClassID = 39;

// A named asset with a value and a list; remembers how it was last awoken.
class CopyAsset : public NamedObject
{
public:
    static constexpr int kClassID = kCopyAssetClassID;
    explicit CopyAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        lastAwakeMode = mode;
        ++awakeCount;
    }
    void TransferWrite(BinaryWriteTransfer& transfer) override
    {
        TransferName(transfer);
        transfer.Transfer(value);
        transfer.TransferVectorOfValues(numbers);
    }
    void TransferRead(BinaryReadTransfer& transfer) override
    {
        TransferName(transfer);
        transfer.Transfer(value);
        transfer.TransferVectorOfValues(numbers);
    }

    int32_t value = 0;
    std::vector<int32_t> numbers;
    int lastAwakeMode = -1;
    int awakeCount = 0;
};

// Stands in for a script component: its fields are whatever its "script" lists.
class ScriptLikeCopy : public Component
{
public:
    static constexpr int kClassID = kScriptLikeCopyClassID;
    explicit ScriptLikeCopy(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    bool IsScriptComponent() const override { return true; }
    void TransferWrite(BinaryWriteTransfer& transfer) override
    {
        Component::TransferWrite(transfer);
        for (int32_t& field : fields)
            transfer.Transfer(field);
    }
    void TransferRead(BinaryReadTransfer& transfer) override
    {
        Component::TransferRead(transfer);
        for (int32_t& field : fields)
            transfer.Transfer(field);
    }
    void TransferTypeTree(TypeTreeTransfer& transfer) override
    {
        transfer.BeginTransfer("Base", "MonoBehaviour", this, kNoFieldFlags);
        for (size_t i = 0; i < fields.size(); ++i)
            transfer.Transfer(fields[i], fieldNames[i].c_str());
        transfer.EndTransfer();
    }

    std::vector<std::string> fieldNames;
    std::vector<int32_t> fields;
};

void RegisterCopyTestClassRecords()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kCopyAssetClassID, kNamedObjectClassID, "CopyAsset", sizeof(CopyAsset),
                          ProduceObject<CopyAsset>, false);
    Object::RegisterClass(kScriptLikeCopyClassID, kComponentClassID, "ScriptLikeCopy", sizeof(ScriptLikeCopy),
                          ProduceObject<ScriptLikeCopy>, false);
}

void RegisterCopyTestClasses()
{
    RegisterClassCallbacks(kCopyAssetClassID, RegisterCopyTestClassRecords, nullptr, nullptr, nullptr);
}

const ObjectModelTestClassRegistrar g_CopyTestClasses(RegisterCopyTestClasses);
}  // namespace copyserializedtests_detail

using namespace copyserializedtests_detail;

class CopySerializedTest : public SceneServicesTest
{
protected:
    void SetUp() override
    {
        SceneServicesTest::SetUp();
        m_Log.Clear();
    }

    template <class T>
    T& New()
    {
        Object* object = Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Created.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }

    ScriptLikeCopy& NewScript(std::vector<std::string> names, std::vector<int32_t> values)
    {
        ScriptLikeCopy& script = New<ScriptLikeCopy>();
        script.fieldNames = std::move(names);
        script.fields = std::move(values);
        return script;
    }

    LogMessageCapture m_Log;
};

TEST_F(CopySerializedTest, TheDestinationTakesTheSourcesStoredStateAndAwakesAsACopy)
{
    CopyAsset& source = New<CopyAsset>();
    source.SetName("Walk");
    source.value = 42;
    source.numbers = {1, 2, 3};
    CopyAsset& destination = New<CopyAsset>();
    destination.numbers = {9, 9, 9, 9, 9};

    CopySerialized(source, destination);
    EXPECT_STREQ(destination.GetName(), "Walk");
    EXPECT_EQ(destination.value, 42);
    EXPECT_EQ(destination.numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(destination.lastAwakeMode, kCreatedAwakeFromLoad);
    EXPECT_EQ(source.awakeCount, 0);
    EXPECT_EQ(m_Log.Count(), 0u);

    // Onto itself: the same state, awoken once more.
    CopySerialized(destination, destination);
    EXPECT_STREQ(destination.GetName(), "Walk");
    EXPECT_EQ(destination.value, 42);
    EXPECT_EQ(destination.numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(destination.awakeCount, 2);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CopySerializedTest, ObjectsOfDifferentClassesAreNotCopied)
{
    CopyAsset& source = New<CopyAsset>();
    source.SetName("Mesh");
    TestAsset& destination = New<TestAsset>();
    destination.SetName("Texture");

    CopySerialized(source, destination);
    EXPECT_EQ(m_Log.CountContaining("Source and Destination Types do not match"), 1u);
    EXPECT_STREQ(destination.GetName(), "Texture");
    EXPECT_STREQ(source.GetName(), "Mesh");
}

TEST_F(CopySerializedTest, ScriptComponentsCopyOnlyBetweenTheSameFields)
{
    ScriptLikeCopy& source = NewScript({"speed", "lives"}, {5, 3});
    ScriptLikeCopy& other = NewScript({"speed", "health"}, {0, 0});
    ScriptLikeCopy& same = NewScript({"speed", "lives"}, {0, 0});

    CopySerialized(source, other);
    EXPECT_EQ(m_Log.CountContaining("Source and Destination Types do not match"), 1u);
    EXPECT_EQ(other.fields, (std::vector<int32_t>{0, 0}));

    CopySerialized(source, same);
    EXPECT_EQ(m_Log.Count(), 1u);
    EXPECT_EQ(same.fields, (std::vector<int32_t>{5, 3}));
}
