/*
 * Records the GUI calls of a layout event as a tree of entries, sizes that tree, and returns the
 * resulting rectangles to the same calls in later events. Begin or BeginWindow selects the stored
 * cache for an id and makes it current; GetRect and BeginLayoutGroup then add to the innermost
 * open group or read from its cursor, depending on the event. Layout or LayoutToScreen must run
 * after the recording and before any rectangle is read. The shared state is s_Current, whose
 * topLevel is the innermost open group, not necessarily the root.
 */
#include "ScriptApi/IMGUI/GUILayoutUtility.h"

#include "Platform/Managed/Class.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/GUIWordWrapSizer.h"
#include "ScriptApi/Rendering/Screen.h"

namespace
{
const InternalCall<void(int32_t, Rectf*)> s_GetWindowRect(
    "ZelvoEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32)");
const InternalCall<void(int32_t, Rectf*)> s_MoveWindow(
    "ZelvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,ZelvoEngine.Rect&)");

int32_t LayoutEventType() { return GetGUIState().GetCurrentEvent().GetType(); }

float ClampToWindow(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

managed::Ref<ZelvoEngine::GUILayoutGroup> NewLayoutGroup() { return managed::New<ZelvoEngine::GUILayoutGroup>(); }
}  // namespace

namespace ZelvoEngine
{
void LayoutCache::Construct()
{
    topLevel = NewLayoutGroup();
    groupStack = managed::New<managed::Stack<managed::Ref<GUILayoutGroup>>>();
    windows = NewLayoutGroup();
    // The root sits at the bottom of the stack, so closing the outermost nested group still finds
    // a parent.
    groupStack->Push(topLevel);
}

managed::Ref<GUILayoutUtility::Caches> GUILayoutUtility::s_StoredLayouts;
managed::Ref<GUILayoutUtility::Caches> GUILayoutUtility::s_StoredWindows;
managed::Ref<LayoutCache> GUILayoutUtility::s_Current;
// Returned during layout and used events, when no placed rectangle is being read; it says nothing
// about the control's real position.
Rect GUILayoutUtility::s_PlaceholderRect{0, 0, 1, 1};
managed::Ref<GUIStyle> GUILayoutUtility::s_SpacerStyle;

managed::Ref<LayoutCache> GUILayoutUtility::get_current()
{
    if (s_Current.IsNull())
        s_Current = managed::New<LayoutCache>();
    return s_Current;
}

managed::Ref<LayoutCache> GUILayoutUtility::SelectCache(int32_t id, bool isWindow)
{
    // Windows and other callers have separate stores, so equal ids do not share a tree. The
    // reference lets the creation below assign the static itself.
    managed::Ref<Caches>& store = isWindow ? s_StoredWindows : s_StoredLayouts;
    if (store.IsNull())
        store = managed::New<Caches>();
    managed::Ref<LayoutCache> cache;
    if (!store->TryGetValue(id, cache))
    {
        cache = managed::New<LayoutCache>();
        store->set_Item(id, cache);
    }
    managed::Ref<LayoutCache> current = get_current();
    // s_Current remains one object and borrows the stored cache's groups and stack, so pushes and
    // pops act on the stored stack too.
    current->topLevel = cache->topLevel;
    current->groupStack = cache->groupStack;
    current->windows = cache->windows;
    return cache;
}

namespace
{
// A fresh tree for the layout event; `prepare` sets up the new root before it is pushed.
template <class Prepare>
void BeginCache(const managed::Ref<LayoutCache>& cache, Prepare prepare)
{
    managed::Ref<LayoutCache> current = GUILayoutUtility::get_current();
    if (LayoutEventType() == GUIState::kLayout)
    {
        managed::Ref<GUILayoutGroup> root = NewLayoutGroup();
        // Written to both caches: current for the calls that follow, and the stored one so that
        // later events with this id find the tree.
        current->topLevel = cache->topLevel = root;
        prepare(*root);
        // Clearing also drops groups left open by an earlier event. The stack is the one
        // SelectCache has just shared, so the stored cache sees the new root as well.
        current->groupStack->Clear();
        current->groupStack->Push(root);
        current->windows = cache->windows = NewLayoutGroup();
        return;
    }
    // Opening nested groups changes current->topLevel but not the stored one, so this returns to
    // the root.
    current->topLevel = cache->topLevel;
    current->groupStack = cache->groupStack;
    current->windows = cache->windows;
}
}  // namespace

void GUILayoutUtility::Begin(int32_t instanceID)
{
    // Nothing is prepared, so the root keeps windowID -1, which Layout uses to choose the
    // screen-sized path.
    BeginCache(SelectCache(instanceID, false), [](GUILayoutGroup&) {});
}

void GUILayoutUtility::BeginWindow(int32_t windowID, managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    BeginCache(SelectCache(windowID, true), [&](GUILayoutGroup& root) {
        // The style comes before the options because applying it resets the stretch flags. All of
        // this runs in the layout event alone; other events ignore the style and options passed
        // in.
        root.set_style(style);
        root.windowID = windowID;
        if (!options.IsNull())
            root.ApplyOptions(options);
    });
}

void GUILayoutUtility::Layout()
{
    managed::Ref<GUILayoutGroup> top = get_current()->topLevel;
    if (top->windowID == -1)
    {
        top->CalcWidth();
        // CalcWidth has just filled in maxWidth, so the root takes no more than its content wants:
        // on an 800 wide screen, content of 350 gets 350 and content of 1200 gets 800.
        top->SetHorizontal(0, std::min(static_cast<float>(Screen::get_width()), top->maxWidth));
        top->CalcHeight();
        top->SetVertical(0, std::min(static_cast<float>(Screen::get_height()), top->maxHeight));
    }
    else
    {
        LayoutStandaloneGroup(top);
    }
    // Groups held here are not children of the root, so each is sized by itself.
    LayoutChildGroups(get_current()->windows);
}

void GUILayoutUtility::LayoutToScreen()
{
    managed::Ref<GUILayoutGroup> top = get_current()->topLevel;
    top->CalcWidth();
    // Unlike Layout, this hands over the full screen even if the content's maximum is smaller,
    // leaving room for stretching children.
    top->SetHorizontal(0, static_cast<float>(Screen::get_width()));
    top->CalcHeight();
    top->SetVertical(0, static_cast<float>(Screen::get_height()));
    LayoutChildGroups(get_current()->windows);
}

void GUILayoutUtility::LayoutChildGroups(managed::Ref<GUILayoutGroup> group)
{
    // Every entry is expected to be a group. Resetting the cursor afterwards makes the next event
    // read them from the first one.
    for (int32_t i = 0; i < group->entries->get_Count(); ++i)
        LayoutStandaloneGroup(managed::Cast<GUILayoutGroup>(group->entries->get_Item(i)));
    group->ResetCursor();
}

void GUILayoutUtility::LayoutStandaloneGroup(managed::Ref<GUILayoutGroup> g)
{
    if (!g->isWindow)
    {
        // The limits are taken before the calculation because CalcWidth can raise them. A group
        // set to 300 whose content needs 500 ends with a maxWidth of 500 but is still placed 300
        // wide, so whoever creates it must set its size beforehand.
        float lowWidth = g->minWidth, highWidth = g->maxWidth;
        g->CalcWidth();
        g->SetHorizontal(g->rect.x, ClampToWindow(g->maxWidth, lowWidth, highWidth));
        float lowHeight = g->minHeight, highHeight = g->maxHeight;
        g->CalcHeight();
        g->SetVertical(g->rect.y, ClampToWindow(g->maxHeight, lowHeight, highHeight));
        return;
    }
    g->CalcWidth();
    Rect windowRect = Internal_GetWindowRect(g->windowID);
    // For a window the limits are read after the calculation, so it grows to fit: a window 120
    // wide whose content needs 200 becomes 200.
    g->SetHorizontal(windowRect.x, ClampToWindow(windowRect.width, g->minWidth, g->maxWidth));
    g->CalcHeight();
    g->SetVertical(windowRect.y, ClampToWindow(windowRect.height, g->minHeight, g->maxHeight));
    // Both axes are final by now, so the adjusted rectangle can be sent back to the window.
    Internal_MoveWindow(g->windowID, g->rect);
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    Rect result{0, 0, 0, 0};
    // The cast relies on Rect and Rectf having the same memory layout; the call writes its answer
    // into result.
    s_GetWindowRect(windowID, reinterpret_cast<Rectf*>(&result));
    return result;
}

void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect r) { s_MoveWindow(windowID, reinterpret_cast<Rectf*>(&r)); }

managed::Ref<GUILayoutGroup> GUILayoutUtility::CreateGroupOfType(managed::Ref<managed::Object> type)
{
    managed::Class* klass = managed::Class::FromSystemType(type.Get());
    managed::Class* groupClass = GUILayoutGroup::StaticClass();
    // Checked before anything is created; a type that yields no class is rejected with the same
    // exception.
    if (klass == nullptr || (klass != groupClass && !klass->IsSubclassOf(groupClass)))
        managed::Throw<managed::ArgumentException>("Only types derived from GUILayoutGroup can be used as layout groups.");
    managed::Ref<managed::Object> created = klass->CreateInstance();
    // Construction is a separate step after the instance is created, so both calls must finish
    // before the group is used.
    ScriptingRunDefaultConstructor(created.Get());
    return managed::Cast<GUILayoutGroup>(created);
}

managed::Ref<GUILayoutGroup> GUILayoutUtility::BeginLayoutGroup(managed::Ref<GUIStyle> style, GUILayoutOptions options,
                                                                managed::Ref<managed::Object> layoutType)
{
    managed::Ref<LayoutCache> current = get_current();
    managed::Ref<GUILayoutGroup> g;
    int32_t type = LayoutEventType();
    // A used event also builds a new group instead of advancing the parent's cursor, so it cannot
    // fail on a mismatch with the recorded tree.
    if (type == GUIState::kLayout || type == GUIState::kUsed)
    {
        g = CreateGroupOfType(layoutType);
        g->set_style(style);
        if (!options.IsNull())
            g->ApplyOptions(options);
        current->topLevel->Add(g);
    }
    else
    {
        // A plain control at this place in the tree casts to null, which means this event's calls
        // differ from the recorded ones.
        g = managed::As<GUILayoutGroup>(current->topLevel->NextEntry());
        if (g.IsNull())
            managed::Throw<managed::ArgumentException>(
                ("GUI error: a layout group was opened where the layout event recorded a control, when doing " +
                 std::to_string(type))
                    .c_str());
        // Each event reads the children again from the first, whatever position the last one
        // reached.
        g->ResetCursor();
    }
    // The group has been added to or read from its parent by now, so from here on new calls can go
    // to the group itself.
    current->groupStack->Push(g);
    current->topLevel = g;
    return g;
}

void GUILayoutUtility::EndLayoutGroup()
{
    managed::Ref<LayoutCache> current = get_current();
    current->groupStack->Pop();
    // The parent becomes current again and continues from its own cursor. Each BeginLayoutGroup
    // needs exactly one matching call, or the root itself would be popped.
    current->topLevel = current->groupStack->Peek();
}

Rect GUILayoutUtility::GetRect(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style)
{
    return DoGetRect(content, style, nullptr);
}

Rect GUILayoutUtility::GetRect(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    return DoGetRect(content, style, options);
}

Rect GUILayoutUtility::GetRect(float width, float height, managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    // Equal minimum and maximum make the size rigid unless the style or options let it stretch.
    return DoGetRect(width, width, height, height, style, options);
}

Rect GUILayoutUtility::DoGetRect(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style,
                                 GUILayoutOptions options)
{
    GUIUtility::CheckOnGUI();
    int32_t type = LayoutEventType();
    if (type == GUIState::kLayout)
    {
        managed::Ref<LayoutCache> current = get_current();
        // Wrapped content has no known height until its width is placed, so it gets an entry that
        // measures itself later; other content is measured right away.
        if (style->get_heightDependsOnWidth())
        {
            current->topLevel->Add(GUIWordWrapSizer::Create(style, content, options));
        }
        else
        {
            Vector2 size = style->CalcSize(content);
            current->topLevel->Add(GUILayoutEntry::Create(size.x, size.x, size.y, size.y, style, options));
        }
        return s_PlaceholderRect;
    }
    if (type == GUIState::kUsed)
        return s_PlaceholderRect;
    // No key ties a control to its entry, only the order of calls, so a skipped or extra control
    // shifts every later rectangle in the group.
    return get_current()->topLevel->NextEntry()->rect;
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                 managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    int32_t type = LayoutEventType();
    if (type == GUIState::kLayout)
    {
        get_current()->topLevel->Add(GUILayoutEntry::Create(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return s_PlaceholderRect;
    }
    if (type == GUIState::kUsed)
        return s_PlaceholderRect;
    return get_current()->topLevel->NextEntry()->rect;
}

managed::Ref<GUIStyle> GUILayoutUtility::get_spacerStyle()
{
    if (s_SpacerStyle.IsNull())
        s_SpacerStyle = managed::New<GUIStyle>();
    // Repeated on every call, so a stretch setting changed through an earlier reference does not
    // persist. The object itself stays the same because spaces are recognised by its identity.
    s_SpacerStyle->set_stretchWidth(false);
    return s_SpacerStyle;
}
}  // namespace ZelvoEngine

namespace
{
using ZelvoEngine::GUIContent;
using ZelvoEngine::GUILayoutOptions;
using ZelvoEngine::GUIStyle;
using ZelvoEngine::Rect;
using LayoutGetRectPlain = Rect (*)(managed::Ref<GUIContent>, managed::Ref<GUIStyle>);
using GetRectOptions = Rect (*)(managed::Ref<GUIContent>, managed::Ref<GUIStyle>, GUILayoutOptions);
using GetRectSized = Rect (*)(float, float, managed::Ref<GUIStyle>, GUILayoutOptions);
using DoGetRectContent = Rect (*)(managed::Ref<GUIContent>, managed::Ref<GUIStyle>, GUILayoutOptions);
using DoGetRectSized = Rect (*)(float, float, float, float, managed::Ref<GUIStyle>, GUILayoutOptions);
}  // namespace

// The slash marks a class nested in GUILayoutUtility on the managed side, although C++ declares it
// separately.
MANAGED_REGISTER(ZelvoEngine::LayoutCache, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayoutUtility/LayoutCache")
{
    MANAGED_FIELD(topLevel);
    MANAGED_FIELD(groupStack);
    MANAGED_FIELD(windows);
}

MANAGED_REGISTER(ZelvoEngine::GUILayoutUtility, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayoutUtility")
{
    MANAGED_STATIC_FIELD(s_StoredLayouts).Private();
    MANAGED_STATIC_FIELD(s_StoredWindows).Private();
    MANAGED_STATIC_FIELD(s_Current).Private();
    MANAGED_STATIC_FIELD(s_PlaceholderRect).Private();
    MANAGED_STATIC_FIELD(s_SpacerStyle).Private();
    MANAGED_METHOD(SelectCache);
    MANAGED_METHOD(Begin);
    MANAGED_METHOD(BeginWindow);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(LayoutToScreen);
    MANAGED_METHOD(LayoutChildGroups);
    MANAGED_METHOD(LayoutStandaloneGroup);
    MANAGED_METHOD(Internal_GetWindowRect);
    MANAGED_METHOD(Internal_MoveWindow);
    MANAGED_METHOD(CreateGroupOfType);
    MANAGED_METHOD(BeginLayoutGroup);
    MANAGED_METHOD(EndLayoutGroup);
    // The aliases above pick one overload each by its exact parameter list, since the bare name
    // GetRect or DoGetRect would be ambiguous.
    MANAGED_METHOD_OVERLOAD(GetRect, LayoutGetRectPlain);
    MANAGED_METHOD_OVERLOAD(GetRect, GetRectOptions);
    MANAGED_METHOD_OVERLOAD(GetRect, GetRectSized);
    MANAGED_METHOD_OVERLOAD(DoGetRect, DoGetRectContent);
    MANAGED_METHOD_OVERLOAD(DoGetRect, DoGetRectSized);
    MANAGED_METHOD(get_spacerStyle);
}
