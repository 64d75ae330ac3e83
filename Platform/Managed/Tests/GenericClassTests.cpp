// Class templates in the shape the game uses: a singleton base that behaviours derive from, and
// a typed event hub with one handler list per event type.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace generictest {

class Behaviour : public Object {
    MANAGED_CLASS(Behaviour, Object)
public:
    int32_t m_Enabled = 1;
    virtual void Awake() {}
};

// T is the class that derives from this template, so the static instance has the type of the final
// behaviour and each T gets its own.
template <class T>
class SingletonBehaviour : public Behaviour {
    MANAGED_GENERIC_CLASS(SingletonBehaviour, Behaviour, kTestImage, "Test", "SingletonBehaviour`1")
public:
    static Ref<T> s_Instance;
    int32_t m_Generation = 0;

    static Ref<T> get_Instance() { return s_Instance; }
    void SetPersistentInstance() {
        // The static_cast is unchecked and holds only if this object really is a T, that is, if T
        // derives from SingletonBehaviour<T>. The static then owns a reference and keeps the
        // object alive until it is reset.
        s_Instance = Ref<T>(static_cast<T*>(this));
        ++m_Generation;
    }
};
template <class T>
Ref<T> SingletonBehaviour<T>::s_Instance;

// One registration body serves the instantiations, and its names refer to the members of the T at
// hand.
template <class T>
MANAGED_REGISTER_GENERIC(SingletonBehaviour<T>)
{
    MANAGED_STATIC_FIELD(s_Instance);
    MANAGED_FIELD(m_Generation);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(SetPersistentInstance);
}

// Registered at start-up before its generic base, which names it in a static field.
class SoundPlayer : public SingletonBehaviour<SoundPlayer> {
    MANAGED_CLASS(SoundPlayer, SingletonBehaviour<SoundPlayer>)
public:
    float m_Volume = 1;
    void Awake() override { SetPersistentInstance(); }
};

// Leaves Awake as it is and so never sets its instance, which lets a test see that SoundPlayer's
// static is a separate one.
class InputRouter : public SingletonBehaviour<InputRouter> {
    MANAGED_CLASS(InputRouter, SingletonBehaviour<InputRouter>)
public:
    int32_t m_Touches = 0;
};

// An event value without operator==.
struct PauseChanged {
    MANAGED_VALUE_TYPE(PauseChanged)
    bool paused;
};

// The handler list is a static of the template, so each event type has its own listeners and there
// is no hub object to create.
template <class T>
class TypedEventHub : public Object {
    MANAGED_GENERIC_CLASS(TypedEventHub, Object, kTestImage, "Test", "TypedEventHub`1")
public:
    using Handler = Delegate<void(T)>;
    static Ref<Handler> s_Handlers;

    static void AddListener(Ref<Handler> handler) { s_Handlers = Handler::Combine(s_Handlers, handler); }
    static void RemoveListener(Ref<Handler> handler) { s_Handlers = Handler::Remove(s_Handlers, handler); }
    static void Send(T value) {
        // The local reference keeps the list alive while it runs, even if a listener removes
        // itself and s_Handlers changes. With no listeners it is null and nothing is called.
        if (Ref<Handler> handlers = s_Handlers) handlers->Invoke(value);
    }
};
template <class T>
Ref<Delegate<void(T)>> TypedEventHub<T>::s_Handlers;

template <class T>
MANAGED_REGISTER_GENERIC(TypedEventHub<T>)
{
    MANAGED_STATIC_FIELD(s_Handlers);
    MANAGED_METHOD(Send);
}

}  // namespace generictest

using namespace generictest;

MANAGED_REGISTER(generictest::Behaviour, kTestImage, "Test", "Behaviour")
{
    MANAGED_FIELD(m_Enabled);
    MANAGED_METHOD(Awake).Virtual();
}
MANAGED_REGISTER(generictest::SoundPlayer, kTestImage, "Test", "SoundPlayer")
{
    MANAGED_FIELD(m_Volume);
    MANAGED_METHOD(Awake).Virtual();
}
MANAGED_REGISTER(generictest::InputRouter, kTestImage, "Test", "InputRouter") { MANAGED_FIELD(m_Touches); }
MANAGED_REGISTER(generictest::PauseChanged, kTestImage, "Test", "PauseChanged") { MANAGED_FIELD(paused); }

TEST(GenericClassTest, EachInstantiationIsOneClassWithItsTypeArguments) {
    Class* soundBase = SingletonBehaviour<SoundPlayer>::StaticClass();
    Class* inputBase = SingletonBehaviour<InputRouter>::StaticClass();
    // The two share the name SingletonBehaviour`1, so the name alone does not identify an
    // instantiation; the type arguments do.
    EXPECT_NE(soundBase, inputBase);
    EXPECT_EQ(SingletonBehaviour<SoundPlayer>::StaticClass(), soundBase);
    for (Class* klass : {soundBase, inputBase}) {
        EXPECT_STREQ(klass->GetName(), "SingletonBehaviour`1");
        EXPECT_TRUE(klass->IsGenericInstance());
        EXPECT_EQ(klass->GetType().code, TypeCode::GenericInstance);
        EXPECT_EQ(klass->GetParent(), Behaviour::StaticClass());
    }
    EXPECT_EQ(soundBase->GetGenericArguments(), std::vector<Class*>{SoundPlayer::StaticClass()});
    EXPECT_EQ(inputBase->GetGenericArguments(), std::vector<Class*>{InputRouter::StaticClass()});
    EXPECT_EQ(TypedEventHub<PauseChanged>::StaticClass()->GetGenericArguments(), std::vector<Class*>{PauseChanged::StaticClass()});
    EXPECT_EQ(List<Ref<String>>::StaticClass()->GetGenericArguments(), std::vector<Class*>{String::StaticClass()});

    const Field* instance = soundBase->FindField("s_Instance");
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsStatic());
    // The field of the base names the derived class as its type, which closes the circle between
    // the two registrations.
    EXPECT_EQ(instance->type->klass, SoundPlayer::StaticClass());
    // The offset recorded for the base also holds in SoundPlayer, because the base part starts
    // where the object starts.
    EXPECT_EQ(soundBase->FindField("m_Generation")->offset, offsetof(SoundPlayer, m_Generation));
}

TEST(GenericClassTest, BehaviourDerivingFromAnInstantiationWorksLikeAnyOther) {
    Class* sound = SoundPlayer::StaticClass();
    std::vector<Class*> classes = Image::Find(kTestImage)->GetClasses();
    // Base and derived class need each other while they are built, so a second SoundPlayer in the
    // image would mean that the circle was entered twice.
    EXPECT_EQ(std::count_if(classes.begin(), classes.end(), [](Class* klass) { return std::string_view(klass->GetName()) == "SoundPlayer"; }),
              1)
        << "registered before its base, which names it: built once";
    EXPECT_EQ(Image::Find(kTestImage)->FindClass("Test", "SoundPlayer"), sound);
    EXPECT_EQ(sound->GetParent(), SingletonBehaviour<SoundPlayer>::StaticClass());
    EXPECT_TRUE(sound->IsSubclassOf(Behaviour::StaticClass()));
    EXPECT_FALSE(sound->IsGenericInstance());
    EXPECT_EQ(sound->FindField("m_Volume")->offset, offsetof(SoundPlayer, m_Volume));

    Ref<Object> created = sound->CreateInstance();
    ASSERT_FALSE(created.IsNull());
    Ref<Exception> exception;
    // The method is looked up on Behaviour, but the object is a SoundPlayer. The call must reach
    // its override, which stores the instance and raises m_Generation from 0 to 1.
    Invoke(Behaviour::StaticClass()->FindMethod("Awake"), created.Get(), nullptr, &exception);
    EXPECT_TRUE(exception.IsNull());
    // A static method takes no object, hence the null target.
    Ref<Object> found = Invoke(sound->FindMethod("get_Instance"), nullptr, nullptr, &exception);
    EXPECT_EQ(found.Get(), created.Get()) << "the static of the generic base, reached from the derived class";
    EXPECT_TRUE(SingletonBehaviour<InputRouter>::get_Instance().IsNull()) << "each instantiation has its own static";
    EXPECT_EQ(static_cast<SoundPlayer*>(created.Get())->m_Generation, 1);
    // The static would otherwise keep this object alive after the test.
    SingletonBehaviour<SoundPlayer>::s_Instance.Reset();
}

TEST(GenericClassTest, TypedEventHubSendsToItsListeners) {
    std::vector<bool> received;
    auto handler = TypedEventHub<PauseChanged>::Handler::FromCallable(
        &received, [&received](PauseChanged event) { received.push_back(event.paused); });
    TypedEventHub<PauseChanged>::AddListener(handler);
    PauseChanged paused{true};
    // The value type is passed by address, so paused has to live until Invoke returns.
    void* arguments[] = {&paused};
    Ref<Exception> exception;
    Invoke(TypedEventHub<PauseChanged>::StaticClass()->FindMethod("Send"), nullptr, arguments, &exception);
    TypedEventHub<PauseChanged>::Send(PauseChanged{false});
    // The lambda refers to the local vector, while the hub is static. Left in place, it would
    // outlive what it writes to.
    TypedEventHub<PauseChanged>::RemoveListener(handler);
    TypedEventHub<PauseChanged>::Send(PauseChanged{true});
    // The first value came through Invoke and the second from the direct call. The third was sent
    // after the listener was removed and is absent.
    EXPECT_EQ(received, (std::vector<bool>{true, false}));
}

TEST(GenericClassTest, ListsOfValuesWithoutEqualityLeaveOutTheSearchingMembers) {
    Ref<List<PauseChanged>> events = New<List<PauseChanged>>();
    events->Add(PauseChanged{true});
    events->Add(PauseChanged{false});
    // Removes the event with paused set to true, so the one left at index 0 is the false one.
    events->RemoveAt(0);
    ASSERT_EQ(events->get_Count(), 1);
    EXPECT_FALSE(events->get_Item(0).paused);
    Class* eventList = List<PauseChanged>::StaticClass();
    EXPECT_NE(eventList->FindMethod("Add"), nullptr);
    // Searching needs operator==, which PauseChanged lacks, so the class has no such method to
    // find. Lists of int32_t do have it, which shows that the element type decides.
    EXPECT_EQ(eventList->FindMethod("Contains"), nullptr);
    EXPECT_EQ(eventList->FindMethod("IndexOf"), nullptr);
    EXPECT_NE(List<int32_t>::StaticClass()->FindMethod("Contains"), nullptr);
}
