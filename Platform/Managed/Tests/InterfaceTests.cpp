// Interfaces in the shape the UI code uses: handler interfaces that extend one marker interface,
// implemented together by one component class.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace interfacetest {

class PointerEventData : public Object {
    MANAGED_CLASS(PointerEventData, Object)
public:
    int32_t m_ClickCount = 0;
    float m_Delta = 0;
};

class IEventSystemHandler {
    MANAGED_INTERFACE(IEventSystemHandler)
};

// Virtual inheritance gives a class that implements several handlers one shared
// IEventSystemHandler subobject, so its conversion to the marker stays unambiguous. A non-virtual
// base here would give Handle two markers.
class IPointerClickHandler : public virtual IEventSystemHandler {
    MANAGED_INTERFACE(IPointerClickHandler)
    virtual void OnPointerClick(Ref<PointerEventData> eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler {
    MANAGED_INTERFACE(IDragHandler)
    virtual void OnDrag(Ref<PointerEventData> eventData) = 0;
};

class Selectable : public Object {
    MANAGED_CLASS(Selectable, Object)
public:
    int32_t m_State = 0;
};

// Clicked and dragged; the registration of its own handlers is left to the runtime's lookup.
class Handle : public Selectable, public IPointerClickHandler, public IDragHandler {
    MANAGED_CLASS(Handle, Selectable)
public:
    int32_t m_Clicks = 0;
    float m_Dragged = 0;
    // Lets two Handles refer to each other through an interface, which is how the cycle test
    // builds its garbage.
    Ref<IPointerClickHandler> m_Forward;  // a field of interface type
    // Adds the event's own click count, so a test can tell this body (2 for Click(2)) from
    // CountingHandle's flat 100.
    void OnPointerClick(Ref<PointerEventData> eventData) override { m_Clicks += eventData->m_ClickCount; }
    void OnDrag(Ref<PointerEventData> eventData) override { m_Dragged += eventData->m_Delta; }
};

// Registers its own click handler, which the runtime then prefers.
class CountingHandle : public Handle {
    MANAGED_CLASS(CountingHandle, Handle)
public:
    // Ignores the event and adds a fixed 100, a step that no click count in these tests produces.
    // The total in m_Clicks therefore shows which override ran.
    void OnPointerClick(Ref<PointerEventData>) override { m_Clicks += 100; }
};

class Label : public Object {
    MANAGED_CLASS(Label, Object)
};

// Drags only: IDragHandler sits elsewhere in a Slider than in a Handle.
class Slider : public Object, public IDragHandler {
    MANAGED_CLASS(Slider, Object)
public:
    float m_Value = 0;
    // Subtracts where Handle adds, so the sign of the result shows whose override was reached.
    void OnDrag(Ref<PointerEventData> eventData) override { m_Value -= eventData->m_Delta; }
};

}  // namespace interfacetest

using namespace interfacetest;

MANAGED_REGISTER(interfacetest::PointerEventData, kTestImage, "Test", "PointerEventData")
{
    MANAGED_FIELD(m_ClickCount);
    MANAGED_FIELD(m_Delta);
}
MANAGED_REGISTER(interfacetest::IEventSystemHandler, kTestImage, "Test", "IEventSystemHandler") {}
// The method is registered on the interface itself. That gives the runtime a Method which can be
// invoked on an implementing object even when the object's class registers no handler.
MANAGED_REGISTER(interfacetest::IPointerClickHandler, kTestImage, "Test", "IPointerClickHandler")
{
    builder.Implements<IEventSystemHandler>();
    MANAGED_METHOD(OnPointerClick);
}
MANAGED_REGISTER(interfacetest::IDragHandler, kTestImage, "Test", "IDragHandler")
{
    builder.Implements<IEventSystemHandler>();
    MANAGED_METHOD(OnDrag);
}
MANAGED_REGISTER(interfacetest::Selectable, kTestImage, "Test", "Selectable") { MANAGED_FIELD(m_State); }
// Names both handler interfaces but neither handler method. FindInterfaceImplementation therefore
// answers with the interface's own Method for this class, and the tests depend on that.
MANAGED_REGISTER(interfacetest::Handle, kTestImage, "Test", "Handle")
{
    builder.Implements<IPointerClickHandler>().Implements<IDragHandler>();
    MANAGED_FIELD(m_Clicks);
    MANAGED_FIELD(m_Dragged);
    MANAGED_FIELD(m_Forward);
}
// This registration is what makes FindInterfaceImplementation return CountingHandle's own Method
// for clicks. OnDrag is not registered here, so drags still resolve to the interface's Method.
MANAGED_REGISTER(interfacetest::CountingHandle, kTestImage, "Test", "CountingHandle") { MANAGED_METHOD(OnPointerClick).Virtual(); }
MANAGED_REGISTER(interfacetest::Label, kTestImage, "Test", "Label") {}
MANAGED_REGISTER(interfacetest::Slider, kTestImage, "Test", "Slider")
{
    builder.Implements<IDragHandler>();
    MANAGED_FIELD(m_Value);
}

namespace {
// Relies on each handler interface registering exactly one method. It doesn't suit
// IEventSystemHandler, which registers none, and a second method on a handler would make the
// choice depend on order.
const Method* InterfaceMethod(Class* interfaceClass) { return interfaceClass->GetMethods().at(0); }

// Only the click count varies; the delta is 0.5 for each event. Halves are exact in binary
// floating point, so the tests can compare accumulated drags with EXPECT_EQ instead of a
// tolerance.
Ref<PointerEventData> Click(int32_t count) {
    Ref<PointerEventData> data = New<PointerEventData>();
    data->m_ClickCount = count;
    data->m_Delta = 0.5f;
    return data;
}
}  // namespace

TEST(InterfaceTest, InterfacesAreAbstractParentlessClassesWithVirtualMethods) {
    Class* click = IPointerClickHandler::StaticClass();
    EXPECT_TRUE(click->IsInterface());
    EXPECT_TRUE(click->IsAbstract());
    EXPECT_FALSE(click->IsValueType());
    EXPECT_EQ(click->GetParent(), nullptr);
    // Asking an interface for an instance yields null rather than an object or an exception.
    EXPECT_TRUE(click->CreateInstance().IsNull());
    EXPECT_EQ(Image::Find(kTestImage)->FindClass("Test", "IPointerClickHandler"), click);
    ASSERT_EQ(click->GetMethods().size(), 1u);
    EXPECT_TRUE(InterfaceMethod(click)->IsVirtual());
    EXPECT_EQ(InterfaceMethod(click)->parameters.at(0)->klass, PointerEventData::StaticClass());
    // A field of interface type is described by the interface's class but carries the ordinary
    // Class type code, so code that switches on type codes treats it like any other object
    // reference.
    const Field* forward = Handle::StaticClass()->FindField("m_Forward");
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->type->klass, click);
    EXPECT_EQ(forward->type->code, TypeCode::Class);
}

TEST(InterfaceTest, ImplementationIsAnsweredThroughBasesAndExtendedInterfaces) {
    struct Case {
        Class* klass;
        Class* interfaceClass;
        bool implements;
    };
    // Each row asks whether the first class implements the second. The rows cover direct,
    // inherited and extended interfaces, an interface asked about another one, and classes that
    // must answer no.
    const Case cases[] = {
        {Handle::StaticClass(), IPointerClickHandler::StaticClass(), true},
        {Handle::StaticClass(), IDragHandler::StaticClass(), true},
        {Handle::StaticClass(), IEventSystemHandler::StaticClass(), true},  // through the handlers
        {CountingHandle::StaticClass(), IDragHandler::StaticClass(), true},  // through the base class
        {Selectable::StaticClass(), IPointerClickHandler::StaticClass(), false},
        {Label::StaticClass(), IEventSystemHandler::StaticClass(), false},
        {IPointerClickHandler::StaticClass(), IEventSystemHandler::StaticClass(), true},
        {Handle::StaticClass(), Selectable::StaticClass(), false},  // a class is no interface
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass->GetName()) + " / " + c.interfaceClass->GetName());
        EXPECT_EQ(c.klass->Implements(c.interfaceClass), c.implements);
        // Only the positive rows are checked against IsSubclassOf. Handle derives from Selectable,
        // so the false that Implements gives for that pair says nothing about the subclass
        // question.
        if (c.implements) {
            EXPECT_TRUE(c.klass->IsSubclassOf(c.interfaceClass));
        }
    }
    EXPECT_TRUE(New<CountingHandle>()->IsInstanceOf(IEventSystemHandler::StaticClass()));
}

TEST(InterfaceTest, HandlersAreFoundAndCalledThroughTheRuntimeByInterface) {
    Ref<Handle> handle = New<Handle>();
    Ref<CountingHandle> counting = New<CountingHandle>();
    const Method* onClick = InterfaceMethod(IPointerClickHandler::StaticClass());
    const Method* onDrag = InterfaceMethod(IDragHandler::StaticClass());

    EXPECT_EQ(Handle::StaticClass()->FindInterfaceImplementation(onClick), onClick)
        << "no registered method of its own: the interface's invoker reaches the C++ override";
    const Method* countingClick = CountingHandle::StaticClass()->FindInterfaceImplementation(onClick);
    ASSERT_NE(countingClick, nullptr);
    EXPECT_EQ(countingClick->klass, CountingHandle::StaticClass()) << "the class's own implementation";
    EXPECT_EQ(CountingHandle::StaticClass()->FindInterfaceImplementation(onDrag), onDrag);
    EXPECT_EQ(Label::StaticClass()->FindInterfaceImplementation(onClick), nullptr);

    Ref<PointerEventData> data = Click(2);
    void* arguments[] = {data.Get()};
    Ref<Exception> exception;
    // Both targets share one argument block and one exception slot, so the slot is checked after
    // each call, before the next one can overwrite it. The casts give the braced list a single
    // element type.
    for (Object* target : {static_cast<Object*>(handle.Get()), static_cast<Object*>(counting.Get())}) {
        // The lookup uses the target's actual class: handle gets the interface's Method back,
        // while counting gets its own registered one.
        Invoke(target->GetClass()->FindInterfaceImplementation(onClick), target, arguments, &exception);
        EXPECT_TRUE(exception.IsNull());
        Invoke(target->GetClass()->FindInterfaceImplementation(onDrag), target, arguments, &exception);
        EXPECT_TRUE(exception.IsNull());
    }
    // Handle added the event's click count of 2, while CountingHandle added its fixed 100. Both
    // inherit the same OnDrag body, so each one's m_Dragged grew by 0.5.
    EXPECT_EQ(handle->m_Clicks, 2);
    EXPECT_EQ(counting->m_Clicks, 100);
    EXPECT_EQ(handle->m_Dragged, 0.5f);
    EXPECT_EQ(counting->m_Dragged, 0.5f);

    // This skips the lookup and invokes the interface's Method directly. The C++ virtual call
    // still lands in CountingHandle, taking 100 to 200.
    Invoke(onClick, counting.Get(), arguments, &exception);
    EXPECT_EQ(counting->m_Clicks, 200) << "the interface's method dispatches virtually";

    Ref<Label> label = New<Label>();
    // The failure comes back through the exception slot, not as a C++ throw, and Label is never
    // treated as a click handler.
    Invoke(onClick, label.Get(), arguments, &exception);
    ASSERT_FALSE(exception.IsNull()) << "an object that does not implement the interface";
    EXPECT_EQ(exception->GetClass(), InvalidCastException::StaticClass());
}

TEST(InterfaceTest, InterfaceReferencesCountAndHoldTheObjectItself) {
    Ref<Handle> handle = New<Handle>();
    Ref<IDragHandler> drag(handle.Get());
    static_assert(sizeof(drag) == sizeof(void*));
    // The slot keeps the Object address, not the address of the IDragHandler subobject. Code that
    // reads reference slots as Object pointers depends on this, so Get has to work out the
    // interface pointer from the object.
    EXPECT_EQ(*reinterpret_cast<Object**>(&drag), handle.Get()) << "the slot holds the object, as every reference slot does";
    // One count belongs to handle and one to drag: an interface reference owns the object just as
    // a class reference does.
    EXPECT_EQ(handle->GetRefCount(), 2u);
    EXPECT_EQ(drag.GetObject(), handle.Get());
    EXPECT_EQ(drag.Get(), static_cast<IDragHandler*>(handle.Get()));
    drag->OnDrag(Click(1));
    EXPECT_EQ(handle->m_Dragged, 0.5f);
    // Built from an interface pointer instead of the object, so the reference has to get back to
    // the same object for both identity checks below to hold.
    Ref<IEventSystemHandler> marker(static_cast<IDragHandler*>(handle.Get()));
    EXPECT_TRUE(ReferenceEquals(marker, handle));
    EXPECT_TRUE(marker == handle);
    drag.Reset();
    marker.Reset();
    EXPECT_EQ(handle->GetRefCount(), 1u);

    Ref<List<Ref<IEventSystemHandler>>> handlers = New<List<Ref<IEventSystemHandler>>>();
    // The item is added through its drag interface and looked up through its click interface. The
    // two C++ pointers differ, so Contains succeeds only if it compares the objects behind them.
    handlers->Add(Ref<IEventSystemHandler>(static_cast<IDragHandler*>(handle.Get())));
    EXPECT_TRUE(handlers->Contains(Ref<IEventSystemHandler>(static_cast<IPointerClickHandler*>(handle.Get()))));
    Ref<IPointerClickHandler> empty;
    // Calling through an empty interface reference raises a managed exception instead of
    // dereferencing null.
    EXPECT_THROW(empty->OnPointerClick(Click(1)), ManagedException);
}

TEST(InterfaceTest, InterfaceReferencesFindTheInterfaceInEachClassInTurn) {
    Ref<Handle> handle = New<Handle>();
    Ref<Slider> slider = New<Slider>();
    // Precondition for the whole test: IDragHandler must lie at different offsets in the two
    // classes. With equal offsets, an offset wrongly carried over from one class to the other
    // would go unnoticed.
    ASSERT_NE(reinterpret_cast<char*>(static_cast<IDragHandler*>(handle.Get())) - reinterpret_cast<char*>(handle.Get()),
              reinterpret_cast<char*>(static_cast<IDragHandler*>(slider.Get())) - reinterpret_cast<char*>(slider.Get()));
    // The classes alternate so that each access follows one to the other class. An answer
    // remembered for the previous class and reused without a check would point into the wrong
    // place.
    Ref<IDragHandler> handlers[] = {Ref<IDragHandler>(handle.Get()), Ref<IDragHandler>(slider.Get()),
                                    Ref<IDragHandler>(handle.Get()), Ref<IDragHandler>(slider.Get())};
    for (const Ref<IDragHandler>& handler : handlers) {
        EXPECT_EQ(dynamic_cast<Object*>(handler.Get()), handler.GetObject());
        handler->OnDrag(Click(1));
    }
    // Each object appears twice in the array, and 2 times 0.5 gives 1.0 for the handle and -1.0
    // for the slider.
    EXPECT_EQ(handle->m_Dragged, 1.0f);
    EXPECT_EQ(slider->m_Value, -1.0f);
    const Method* onDrag = InterfaceMethod(IDragHandler::StaticClass());
    Ref<PointerEventData> data = Click(1);
    void* arguments[] = {data.Get()};
    Ref<Exception> exception;
    Ref<Label> label = New<Label>();
    // The label comes last on purpose. A successful call clears the exception slot, so a refusal
    // earlier in the list would be lost before the check below.
    for (Object* target : {static_cast<Object*>(slider.Get()), static_cast<Object*>(handle.Get()), static_cast<Object*>(label.Get())})
        Invoke(onDrag, target, arguments, &exception);
    EXPECT_EQ(handle->m_Dragged, 1.5f);
    EXPECT_EQ(slider->m_Value, -1.5f);
    EXPECT_FALSE(exception.IsNull()) << "the class without the interface is still refused";
    // As answers a failed conversion with null, whereas Invoke reported the same mismatch as an
    // exception.
    EXPECT_TRUE(As<IDragHandler>(Ref<Object>(label)).IsNull());
}

// Lists of interface references run the body every list of objects shares: its tests, orders and
// arrays must reach each item's interface, wherever it sits in the item's class.
TEST(InterfaceTest, ListsOfInterfaceReferencesReachEachItemsInterface) {
    Ref<Handle> handle = New<Handle>();
    Ref<Slider> slider = New<Slider>();
    auto list = New<List<Ref<IDragHandler>>>();
    // Handles are appended and sliders inserted at the front, so the list ends up as slider,
    // slider, slider, handle, handle, handle. The later sort must therefore move every item.
    for (int32_t i = 0; i < 3; ++i) {
        list->Add(Ref<IDragHandler>(handle.Get()));
        list->Insert(0, Ref<IDragHandler>(slider.Get()));
    }
    // Static storage lets the predicate below use the event without capturing it. The reference
    // would outlive the test, so it is reset by hand at the end.
    static Ref<PointerEventData> s_Drag;
    s_Drag = Click(1);
    // Returns false for each item, which makes FindIndex visit the whole list and end with -1.
    // Each object is dragged three times: 3 times 0.5 is 1.5.
    auto dragsEach = Predicate<Ref<IDragHandler>>::FromFunction([](Ref<IDragHandler> handler) {
        handler->OnDrag(s_Drag);
        return false;
    });
    EXPECT_EQ(list->FindIndex(dragsEach), -1);
    EXPECT_EQ(handle->m_Dragged, 1.5f);
    EXPECT_EQ(slider->m_Value, -1.5f);

    auto isSlider = [](const Ref<IDragHandler>& handler) { return dynamic_cast<Slider*>(handler.Get()) != nullptr ? 1 : 0; };
    // A handle counts as 0 and a slider as 1, so comparing a handle with a slider gives 0 - 1 = -1
    // and puts the handle first.
    list->Sort(Comparison<Ref<IDragHandler>>::FromFunction(
        [](Ref<IDragHandler> a, Ref<IDragHandler> b) { return (dynamic_cast<Slider*>(a.Get()) != nullptr ? 1 : 0) -
                                                              (dynamic_cast<Slider*>(b.Get()) != nullptr ? 1 : 0); }));
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(isSlider(list->get_Item(i)), i < 3 ? 0 : 1) << "handles first, item " << i;
    Ref<Array<Ref<IDragHandler>>> copy = list->ToArray();
    // The copy must be an array of the interface's class, not of Object, although the list body is
    // shared.
    EXPECT_EQ(copy->GetClass(), IDragHandler::StaticClass()->GetArrayClass());
    // After the sort, index 5 holds a slider. Get must return its IDragHandler subobject, so
    // reading the stored object address as an interface pointer would fail here.
    EXPECT_EQ((*copy)[5].Get(), static_cast<IDragHandler*>(slider.Get()));

    EXPECT_EQ(list->RemoveAll(Predicate<Ref<IDragHandler>>::FromFunction(
                  [](Ref<IDragHandler> handler) { return dynamic_cast<Slider*>(handler.Get()) != nullptr; })),
              3);
    EXPECT_EQ(list->IndexOf(Ref<IDragHandler>(slider.Get())), -1);
    // With the three sliders gone, the handles have moved down and the first one sits at index 0.
    EXPECT_EQ(list->IndexOf(Ref<IDragHandler>(handle.Get())), 0);
    // The array holds references of its own, so both it and the list must go before the counts can
    // return to 1.
    copy.Reset();
    list.Reset();
    s_Drag.Reset();
    EXPECT_EQ(handle->GetRefCount(), 1u) << "every slot released once";
    EXPECT_EQ(slider->GetRefCount(), 1u);
}

TEST(InterfaceTest, CyclesThroughInterfaceFieldsAreCollected) {
    Collector::Collect();
    // A weak reference observes the object without keeping it alive, so only the cycle itself can
    // hold it.
    WeakRef<Handle> watch;
    {
        Ref<Handle> a = New<Handle>();
        Ref<Handle> b = New<Handle>();
        a->m_Forward = Ref<IPointerClickHandler>(b.Get());
        b->m_Forward = Ref<IPointerClickHandler>(a.Get());
        watch = a;
    }
    // The locals are gone, but each handle is still held by the other's m_Forward. Reference
    // counting alone can't free the pair, so it survives until the collector runs.
    EXPECT_FALSE(watch.Lock().IsNull());
    Collector::Collect();
    EXPECT_TRUE(watch.Lock().IsNull());
}

TEST(InterfaceTest, RememberedAnswersFollowChangedHierarchies) {
    Image* image = Image::Get(kTestImage);
    // These classes are built by hand so that their hierarchy can change during the test. Locals
    // are destroyed in reverse order, so derived goes before base, and base before the marker it
    // refers to.
    auto marker = std::make_unique<Class>(image, "Test", "IRemembered", nullptr, TypeCode::Class);
    marker->AddFlags(kClassInterface);
    auto base = std::make_unique<Class>(image, "Test", "RememberedBase", Object::StaticClass(), TypeCode::Class);
    auto derived = std::make_unique<Class>(image, "Test", "RememberedDerived", Object::StaticClass(), TypeCode::Class);
    // These questions come before any change so that a negative answer has the chance to be
    // remembered. Without them the later checks would not show that stale answers are dropped.
    EXPECT_FALSE(base->IsSubclassOf(marker.get()));
    EXPECT_FALSE(derived->IsSubclassOf(marker.get()));

    base->AddInterface(marker.get());
    EXPECT_TRUE(base->IsSubclassOf(marker.get()));
    // Derived still has Object as its parent, so the interface added to base must not show up
    // here.
    EXPECT_FALSE(derived->IsSubclassOf(marker.get()));

    // Changing the parent must also discard what was remembered for derived, which now gains the
    // interface through base alone.
    derived->SetParent(base.get());
    EXPECT_TRUE(derived->IsSubclassOf(marker.get()));
    EXPECT_TRUE(derived->Implements(marker.get()));
}
