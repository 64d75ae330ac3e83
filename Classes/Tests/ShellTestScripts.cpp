/*
 * Records the messages that reach a managed test script, and gives tests a fixture that builds the
 * objects to receive them. Each receiver method adds a line of the form "owner:text" to one list
 * shared by the process, which tests read through Received(). The fixture's constructor sets up
 * the scripting side once per process, then empties the list and the hook for its test. Objects
 * made through Make are destroyed with the fixture.
 */
#include "Classes/Tests/ShellTestScripts.h"

#include "Classes/NativeMessageQueue.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace shelltestscripts
{
std::function<void()> NativeReceiver::s_DuringReceive;

std::vector<std::string>& Received()
{
    static std::vector<std::string> s_Received;
    return s_Received;
}

namespace
{
std::string OwnerName(const ZelvoEngine::Object* self)
{
    // The managed object can outlive its native side; the pointer is then null and the record says
    // "(gone)".
    auto* native = static_cast<::Object*>(self->cachedPtr);
    return native != nullptr ? native->GetName() : "(gone)";
}

std::string Text(const managed::Ref<managed::String>& text)
{
    return text.IsNull() ? "(null)" : ScriptingStringToCpp(text.Get());
}

managed::Image* OpenAssembly()
{
    NativeReceiver::StaticClass();
    return managed::Image::Get(kAssembly);
}
}  // namespace

void NativeReceiver::OnNative(managed::Ref<managed::String> text)
{
    // Recorded before the hook runs, so anything the hook sets off appears later in the list.
    Received().push_back(OwnerName(this) + ":" + Text(text));
    if (s_DuringReceive)
        s_DuringReceive();
}

void NativeReceiver::Bare() { Received().push_back(OwnerName(this) + ":(bare)"); }

void NativeReceiver::OnButtonPressed(managed::Ref<managed::String> text)
{
    Received().push_back(OwnerName(this) + ":pressed " + Text(text));
}

void NativeReceiver::DestroySelf(managed::Ref<managed::String> text)
{
    // Recorded first, because the owner's name is read from the native object that is about to be
    // destroyed.
    Received().push_back(OwnerName(this) + ":" + Text(text));
    auto* native = static_cast<::Component*>(cachedPtr);
    if (native != nullptr && native->GetGameObjectPtr() != nullptr)
        DestroyObjectHighLevel(native->GetGameObjectPtr(), false);
}

// Sends from inside a receive: "a" is recorded here and goes out to OnNative as "a+", addressed by
// the owner's name.
void NativeReceiver::Resend(managed::Ref<managed::String> text)
{
    Received().push_back(OwnerName(this) + ":" + Text(text));
    ::SendMessage(OwnerName(this).c_str(), "OnNative", (Text(text) + "+").c_str());
}

void NativeReceiver::PageLoadSuccess(managed::Ref<managed::String> text)
{
    Received().push_back(OwnerName(this) + ":success " + Text(text));
}

void NativeReceiver::PageLoadFailure(managed::Ref<managed::String> text)
{
    Received().push_back(OwnerName(this) + ":failure " + Text(text));
}

ShellScriptsTest::ShellScriptsTest()
{
    shellinputtest::RegisterShellTestClassesOnce();
    // A static initialiser runs once however many fixtures are made. The loader is set before the
    // script manager is created with that assembly's name.
    static bool s_Ready = [] {
        SetScriptAssemblyLoader(kAssembly, &OpenAssembly);
        CreateScriptManager({kEngineAssemblyName, kAssembly});
        RegisterScriptingCalls();
        return true;
    }();
    (void)s_Ready;
    Received().clear();
    NativeReceiver::s_DuringReceive = nullptr;
}

ShellScriptsTest::~ShellScriptsTest()
{
    NativeReceiver::s_DuringReceive = nullptr;
    // Newest first, so children made after their parents go before them. IDs are kept instead of
    // pointers because a test may already have destroyed an object; its lookup then gives no
    // GameObject and it is skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<GameObject*>(Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
}

GameObject& ShellScriptsTest::Make(const char* name, GameObject* parent)
{
    GameObject& gameObject = ScriptingCreateGameObject(name);
    m_Made.push_back(gameObject.GetInstanceID());
    if (parent != nullptr)
        static_cast<Transform*>(gameObject.QueryTransform())
            ->SetParent(static_cast<Transform*>(parent->QueryTransform()), Transform::kLocalPositionStays);
    return gameObject;
}

void ShellScriptsTest::AddReceiver(GameObject& gameObject, bool enabled)
{
    Component* added =
        ScriptingAddComponentByType(gameObject, ScriptingClassGetSystemType(NativeReceiver::StaticClass()));
    // Guards the cast below. A failure leaves only this helper, so the calling test goes on.
    ASSERT_NE(added, nullptr);
    static_cast<Behaviour*>(added)->SetEnabled(enabled);
}
}  // namespace shelltestscripts

// Lists the receiver's methods for the scripting side, under an empty namespace; a method renamed
// in the class has to be renamed here too.
MANAGED_REGISTER(shelltestscripts::NativeReceiver, shelltestscripts::kAssembly, "", "NativeReceiver")
{
    MANAGED_METHOD(OnNative);
    MANAGED_METHOD(Bare);
    MANAGED_METHOD(OnButtonPressed);
    MANAGED_METHOD(DestroySelf);
    MANAGED_METHOD(Resend);
    MANAGED_METHOD(PageLoadSuccess);
    MANAGED_METHOD(PageLoadFailure);
}
