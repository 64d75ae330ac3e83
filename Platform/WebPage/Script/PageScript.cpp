/*
 * Runs a page's scripts in a Duktape heap made for that page. LoadDocument replaces the heap,
 * builds the document in it, then runs the bridge, the inline scripts and the load handler in that
 * order. Settle follows: it passes queued frame navigations to the host, runs timers and hands the
 * changed document back as markup. Natives holds the calls out of the heap, which find their
 * PageScript through a pointer in the heap's stash. m_Depth is above zero while a script runs, and
 * LoadDocument and Settle's callers wait for it to return to zero.
 */
#include "Platform/WebPage/Script/PageScript.h"

#include <duktape.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/Script/PageScriptHost.h"
#include "Platform/WebPage/Script/PageScriptShim.h"

namespace webpage
{
namespace
{
// Dates of the page count from here, plus the player's clock.
constexpr double kEpochMilliseconds = 1704067200000.0;
const char* const kSelfKey = "pageScript";
// Duktape's execution check runs after this many instructions (its build, CMakeLists.txt), and
// every 4096 steps of a regular expression or elements of a join.
constexpr long long kInstructionsPerCheck = WEBPAGE_DUKTAPE_INTERRUPT_INTERVAL;
// Bounds m_Frames between two passes of Settle, which empties it one entry a round.
constexpr size_t kMaxPendingFrames = 256;

std::mutex g_LimitsMutex;
PageScriptLimits g_Limits;

// Scripts cannot reach the global stash, so the pointer stays as CreateHeap stored it. It must be
// there before the first native runs.
PageScript* SelfOf(duk_context* context)
{
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, kSelfKey);
    auto* page = static_cast<PageScript*>(duk_get_pointer(context, -1));
    duk_pop_2(context);
    return page;
}

// Duktape's strings are CESU-8: a pair of surrogates becomes one UTF-8 sequence again.
std::string FromScriptText(const char* text, size_t length)
{
    // Each encoded surrogate starts with 0xED, so text without that byte is copied whole.
    if (std::memchr(text, 0xED, length) == nullptr)
        return std::string(text, length);
    std::string out;
    out.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;)
    {
        // Both halves must be there, six bytes in all. ED A0 BD ED B8 80 gives D83D and DE00, so
        // code 0x1F600, written as F0 9F 98 80. A lone surrogate fails the test and is copied byte
        // by byte.
        if (i + 6 <= length && bytes[i] == 0xED && (bytes[i + 1] & 0xF0) == 0xA0 && bytes[i + 3] == 0xED &&
            (bytes[i + 4] & 0xF0) == 0xB0)
        {
            const unsigned high = 0xD800 + (((bytes[i + 1] & 0x0F) << 6) | (bytes[i + 2] & 0x3F));
            const unsigned low = 0xDC00 + (((bytes[i + 4] & 0x0F) << 6) | (bytes[i + 5] & 0x3F));
            const unsigned code = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
            i += 6;
            continue;
        }
        out += static_cast<char>(bytes[i]);
        ++i;
    }
    return out;
}

// The coercion replaces the value on the stack with its string. The safe form does not throw when
// an object's own conversion does, so error values can be read with it outside a protected call.
std::string StringAt(duk_context* context, duk_idx_t index)
{
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(context, index, &length);
    return FromScriptText(text, length);
}

// A markup tree as the shim's arrays: a text is a string, an element [name, [name, value, ...], [children]].
void PushTree(duk_context* context, const MarkupNode& node)
{
    // A parent's arrays stay on the value stack while its children are pushed, so every level asks
    // for its own room.
    duk_require_stack(context, 8);
    if (node.isText)
    {
        duk_push_lstring(context, node.text.data(), node.text.size());
        return;
    }
    duk_push_array(context);
    duk_push_lstring(context, node.name.data(), node.name.size());
    duk_put_prop_index(context, -2, 0);
    duk_push_array(context);
    duk_uarridx_t at = 0;
    for (const auto& [name, value] : node.attributes)
    {
        duk_push_lstring(context, name.data(), name.size());
        duk_put_prop_index(context, -2, at++);
        duk_push_lstring(context, value.data(), value.size());
        duk_put_prop_index(context, -2, at++);
    }
    duk_put_prop_index(context, -2, 1);
    duk_push_array(context);
    at = 0;
    for (const MarkupNode& child : node.children)
    {
        PushTree(context, child);
        duk_put_prop_index(context, -2, at++);
    }
    duk_put_prop_index(context, -2, 2);
}

// The tree at the top of the stack; no deeper than the markup limits allow.
MarkupNode ReadTree(duk_context* context, int depth, int maxDepth)
{
    MarkupNode node;
    duk_require_stack(context, 8);
    if (duk_is_string(context, -1))
    {
        node.isText = true;
        node.text = StringAt(context, -1);
        return node;
    }
    duk_get_prop_index(context, -1, 0);
    node.name = StringAt(context, -1);
    duk_pop(context);
    duk_get_prop_index(context, -1, 1);
    const duk_size_t attributes = duk_get_length(context, -1);
    // Steps by name and value pairs; a last name without a value is left out.
    for (duk_uarridx_t i = 0; i + 1 < attributes; i += 2)
    {
        duk_get_prop_index(context, -1, i);
        duk_get_prop_index(context, -2, i + 1);
        node.attributes.emplace_back(StringAt(context, -2), StringAt(context, -1));
        duk_pop_2(context);
    }
    duk_pop(context);
    duk_get_prop_index(context, -1, 2);
    // At the depth limit the element itself is kept and its children are dropped, without an
    // error.
    const duk_size_t children = depth < maxDepth ? duk_get_length(context, -1) : 0;
    for (duk_uarridx_t i = 0; i < children; ++i)
    {
        duk_get_prop_index(context, -1, i);
        node.children.push_back(ReadTree(context, depth + 1, maxDepth));
        duk_pop(context);
    }
    duk_pop(context);
    return node;
}

// The name a script error says the page wanted and this layer lacks, if it says one.
std::string MissingName(const std::string& message)
{
    for (const char* marker : {"(property '", "identifier '"})
    {
        const size_t at = message.find(marker);
        if (at == std::string::npos)
            continue;
        const size_t start = at + std::strlen(marker);
        const size_t end = message.find('\'', start);
        if (end != std::string::npos && (message.find("not callable") != std::string::npos ||
                                         message.find("undefined") != std::string::npos))
            return message.substr(start, end - start);
    }
    return std::string();
}

// Stands in front of each block handed to Duktape, because Free and Reallocate are not told the
// old size.
struct Allocation
{
    size_t size;
    // Keeps what follows aligned for any type.
    std::max_align_t align;
};

constexpr size_t kHeader = offsetof(Allocation, align);
}  // namespace

// Adds up whole check intervals: with an interval of 1000 and a limit of 10000, the tenth check
// passes and the eleventh stops the script. Once set, m_OverBudget answers every later check until
// a new run clears it, so a script that catches the error cannot carry on.
int PageScript::OverBudget(void* udata)
{
    auto* page = static_cast<PageScript*>(udata);
    if (page->m_OverBudget)
        return 1;
    if (++page->m_Checks * kInstructionsPerCheck > page->m_RunLimits.instructions)
        page->m_OverBudget = true;
    else if (page->m_Timed && page->m_Budget.RunIsOver())
        page->m_OverBudget = page->m_OverTime = true;
    return page->m_OverBudget ? 1 : 0;
}

// Nested in PageScript so that these static callbacks reach its private members. The memory
// callbacks get the page as udata, the script calls get it from the stash.
struct PageScript::Natives
{
    static PageScript& Self(duk_context* context) { return *SelfOf(context); }

    // Counts the bytes asked for, without the header. A null makes Duktape collect garbage and try
    // again before it raises an out-of-memory error in the script. The limit is read at each call,
    // so SetLimits also reaches heaps already running.
    static void* Allocate(void* udata, duk_size_t size)
    {
        auto* page = static_cast<PageScript*>(udata);
        if (page->m_HeapBytes + size > GetLimits().heapBytes)
            return nullptr;
        auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
        if (block == nullptr)
            return nullptr;
        reinterpret_cast<Allocation*>(block)->size = size;
        page->m_HeapBytes += size;
        return block + kHeader;
    }

    // Follows realloc's contract: a null pointer allocates, a size of zero frees, and on failure
    // the old block and its count stay as they were.
    static void* Reallocate(void* udata, void* pointer, duk_size_t size)
    {
        if (pointer == nullptr)
            return Allocate(udata, size);
        auto* page = static_cast<PageScript*>(udata);
        unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
        const size_t old = reinterpret_cast<Allocation*>(block)->size;
        if (size == 0)
        {
            Free(udata, pointer);
            return nullptr;
        }
        // Only growth is checked, so a block can shrink even when the heap is at its limit; the
        // first test also keeps size - old from wrapping.
        if (size > old && page->m_HeapBytes + (size - old) > GetLimits().heapBytes)
            return nullptr;
        auto* grown = static_cast<unsigned char*>(std::realloc(block, kHeader + size));
        if (grown == nullptr)
            return nullptr;
        reinterpret_cast<Allocation*>(grown)->size = size;
        page->m_HeapBytes = page->m_HeapBytes - old + size;
        return grown + kHeader;
    }

    // Takes the size from the header and must read it before the block goes.
    static void Free(void* udata, void* pointer)
    {
        if (pointer == nullptr)
            return;
        unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
        static_cast<PageScript*>(udata)->m_HeapBytes -= reinterpret_cast<Allocation*>(block)->size;
        std::free(block);
    }

    // Every call into the heap is protected: this runs only if duktape itself breaks.
    static void Fatal(void*, const char* message)
    {
        PageLog(std::string("Page scripts: duktape failed: ") + (message == nullptr ? "" : message));
        std::abort();
    }

    // Queues the navigation instead of calling the host, which hears of it from Settle once the
    // script has returned.
    static duk_ret_t Frame(duk_context* context)
    {
        PageScript& page = Self(context);
        if (page.m_Frames.size() < kMaxPendingFrames)
            page.m_Frames.push_back(StringAt(context, 0));
        else if (page.m_Missing.insert("budget frames").second)
            PageLog("Page " + page.m_Host.DocumentURL() + ": past its budget of " + std::to_string(kMaxPendingFrames) +
                    " frame navigations at once; more are dropped");
        return 0;
    }

    // Only raises a flag, so many changes in one run cost a single export in FlushDocument.
    static duk_ret_t Changed(duk_context* context)
    {
        Self(context).m_Dirty = true;
        return 0;
    }

    // Adds before it checks: with a limit of 5 the fifth element passes and the sixth throws a
    // RangeError into the script.
    static duk_ret_t Count(duk_context* context)
    {
        PageScript& page = Self(context);
        page.m_Elements += duk_get_int(context, 0);
        if (page.m_Elements > GetLimits().maxElements)
            return duk_error(context, DUK_ERR_RANGE_ERROR, "the page made more than %d elements",
                             GetLimits().maxElements);
        return 0;
    }

    // Returns an array of trees in PushTree's form, an empty one when the markup holds no nodes.
    // The page's element count so far goes to the parser beside the limit.
    static duk_ret_t Parse(duk_context* context)
    {
        PageScript& page = Self(context);
        MarkupLimits limits;
        limits.maxElements = GetLimits().maxElements;
        MarkupCuts cuts;
        const std::vector<MarkupNode> nodes =
            ParseMarkupFragment(StringAt(context, 0), StringAt(context, 1), limits, page.m_Elements, cuts);
        duk_push_array(context);
        duk_uarridx_t at = 0;
        for (const MarkupNode& node : nodes)
        {
            PushTree(context, node);
            duk_put_prop_index(context, -2, at++);
        }
        return 1;
    }

    // ReadTree works on the top of the stack, so the argument is copied there first. Only the
    // children are written, not the element itself.
    static duk_ret_t Serialize(duk_context* context)
    {
        duk_dup(context, 0);
        const MarkupNode node = ReadTree(context, 0, MarkupLimits().maxDepth);
        const std::string markup = SerializeChildren(node);
        duk_push_lstring(context, markup.data(), markup.size());
        return 1;
    }

    // Whole milliseconds, as a script's Date has them: a clock of 1.2345 s adds 1234 to the epoch.
    static duk_ret_t Now(duk_context* context)
    {
        duk_push_number(context, kEpochMilliseconds + std::floor(PageClockNow() * 1000.0));
        return 1;
    }

    // The console ring gets the line even when the throttle keeps it out of the log.
    static duk_ret_t Log(duk_context* context)
    {
        PageScript& page = Self(context);
        const std::string line = StringAt(context, 0);
        page.m_Console.Add(line);
        page.Log(" console: " + line);
        return 0;
    }

    // Told once per page for each kind. The prefix keeps these keys apart from missing names and
    // event types, which share m_Missing.
    static duk_ret_t Refuse(duk_context* context)
    {
        PageScript& page = Self(context);
        const std::string what = StringAt(context, 0);
        if (page.m_Missing.insert("budget " + what).second)
            PageLog("Page " + page.m_Host.DocumentURL() + ": past its budget of " + what + "; more are refused");
        return 0;
    }

    static duk_ret_t Navigate(duk_context* context)
    {
        Self(context).m_Host.Navigate(StringAt(context, 0));
        return 0;
    }

    static duk_ret_t URL(duk_context* context)
    {
        const std::string url = Self(context).m_Host.DocumentURL();
        duk_push_lstring(context, url.data(), url.size());
        return 1;
    }

    static duk_ret_t UserAgent(duk_context* context)
    {
        const std::string agent = Self(context).m_Host.UserAgent();
        duk_push_lstring(context, agent.data(), agent.size());
        return 1;
    }

    // Logs the first listener of each type; later ones for the same type add nothing to the log.
    static duk_ret_t Listening(duk_context* context)
    {
        PageScript& page = Self(context);
        const std::string type = StringAt(context, 0);
        if (page.m_Missing.insert("event " + type).second)
            PageLog("Page " + page.m_Host.DocumentURL() + ": listens for \"" + type +
                    "\" events, which this page layer does not send");
        return 0;
    }

    // Makes the global __page, through which the shim reaches the natives. The number beside each
    // function is its argument count, so index 0 exists in those with one, as undefined if the
    // script gave none. maxTimers is copied in here and stays fixed for this heap.
    static duk_ret_t Install(duk_context* context, void*)
    {
        static const duk_function_list_entry kFunctions[] = {
            {"frame", &Frame, 1},       {"changed", &Changed, 0},     {"count", &Count, 1},
            {"parse", &Parse, 2},       {"serialize", &Serialize, 1}, {"now", &Now, 0},
            {"log", &Log, 1},           {"navigate", &Navigate, 1},   {"url", &URL, 0},
            {"userAgent", &UserAgent, 0}, {"listening", &Listening, 1}, {"refuse", &Refuse, 1},
            {nullptr, nullptr, 0}};
        duk_push_object(context);
        duk_put_function_list(context, -1, kFunctions);
        duk_push_int(context, Self(context).m_RunLimits.maxTimers);
        duk_put_prop_string(context, -2, "maxTimers");
        duk_put_global_string(context, "__page");
        return 0;
    }

    // Runs under duk_safe_call, so an error in the shim or the stack comes back to BuildDocument
    // as a result code.
    static duk_ret_t Build(duk_context* context, void* udata)
    {
        const MarkupNode& root = *static_cast<const MarkupNode*>(udata);
        duk_get_global_string(context, "__buildDocument");
        PushTree(context, root);
        duk_call(context, 1);
        duk_pop(context);
        return 0;
    }

    // Fills the caller's node only after the whole tree is read.
    static duk_ret_t Export(duk_context* context, void* udata)
    {
        duk_get_global_string(context, "__exportDocument");
        duk_call(context, 0);
        *static_cast<MarkupNode*>(udata) = ReadTree(context, 1, MarkupLimits().maxDepth);
        duk_pop(context);
        return 0;
    }
};

// Heap size and element limits apply from the next call. Instructions, times and timers are copied
// into m_RunLimits, so they change with the next heap.
void PageScript::SetLimits(const PageScriptLimits& limits)
{
    std::lock_guard<std::mutex> lock(g_LimitsMutex);
    g_Limits = limits;
}

// Returns a copy made under the lock, so a caller never sees half of a change.
PageScriptLimits PageScript::GetLimits()
{
    std::lock_guard<std::mutex> lock(g_LimitsMutex);
    return g_Limits;
}

PageScript::PageScript(PageScriptHost& host)
    : m_Host(host), m_Log(GetLimits().loggedLinesPerFrame), m_Errors(GetLimits().keptLineBytes),
      m_Console(GetLimits().keptLineBytes), m_Self(std::make_shared<PageScript*>(this))
{
    CreateHeap();
}

// A posted task that already holds m_Self finds null in it, and one that runs later finds the weak
// pointer expired.
PageScript::~PageScript()
{
    *m_Self = nullptr;
    DestroyHeap();
}

// One task at a time is enough, as RunTimers settles everything that is due. The task lowers
// m_TickPosted before it runs the timers, so that Settle can post the next one.
void PageScript::PostTick()
{
    if (m_TickPosted)
        return;
    m_TickPosted = true;
    const std::weak_ptr<PageScript*> self = m_Self;
    PostPageTask([self]() {
        const std::shared_ptr<PageScript*> script = self.lock();
        if (!script || *script == nullptr)
            return;
        (*script)->m_TickPosted = false;
        (*script)->RunTimers();
    });
}

// Resets what belongs to one page, so that notices told once are told again for the next.
// m_HeapBytes is left alone: destroying the old heap has given its blocks back through Free.
void PageScript::CreateHeap()
{
    m_RunLimits = GetLimits();
    m_Budget = ScriptBudget();
    m_OverTimeLogged = false;
    m_StoppedForGood = false;
    m_Context = duk_create_heap(&Natives::Allocate, &Natives::Reallocate, &Natives::Free, this, &Natives::Fatal);
    m_Elements = 0;
    m_Dirty = false;
    m_Frames.clear();
    m_Missing.clear();
    // The heap's first allocations can already fail; m_Context then stays null, and the methods
    // that run scripts return early.
    if (m_Context == nullptr)
        return;
    // Comes before Install, which already looks up its page through the stash.
    duk_push_global_stash(m_Context);
    duk_push_pointer(m_Context, this);
    duk_put_prop_string(m_Context, -2, kSelfKey);
    duk_pop(m_Context);
    // Leaves one value whether it succeeds or fails, so a single pop balances the stack.
    duk_safe_call(m_Context, &Natives::Install, nullptr, 0, 1);
    duk_pop(m_Context);
    RunTopLevel(PageScriptShim(), "page layer", false);
    // The shim has run by now. Removing the global keeps the page's own scripts from calling the
    // natives through it.
    RunTopLevel("delete this.__page;", "page layer", false);
    // Until a page comes, scripts see an empty one.
    BuildDocument(ParseMarkup(std::string(), MarkupLimits()).root);
}

// Needs a live heap. The raised depth marks the heap as in use, and the build gets a fresh
// instruction count.
void PageScript::BuildDocument(const MarkupNode& root)
{
    m_Checks = 0;
    m_OverBudget = false;
    ++m_Depth;
    if (duk_safe_call(m_Context, &Natives::Build, const_cast<MarkupNode*>(&root), 0, 1) != 0)
        ReportError(StringAt(m_Context, -1), "the page's markup");
    duk_pop(m_Context);
    --m_Depth;
    // The host already has this markup. Left set, the flag would make the next FlushDocument send
    // the page straight back.
    m_Dirty = false;
}

// Clearing the pointer makes a second call harmless and tells the other methods that there is no
// heap.
void PageScript::DestroyHeap()
{
    if (m_Context != nullptr)
        duk_destroy_heap(m_Context);
    m_Context = nullptr;
}

// Console lines and script errors share one allowance per frame. Notices told once go to PageLog
// directly and do not use it up.
void PageScript::Log(const std::string& line) { m_Log.Write("Page " + m_Host.DocumentURL(), line, PageClockNow()); }

// The ring keeps the message in every case; the rest decides what the log says. Running out of
// time also sets m_OverBudget, so time is tested first. A missing name is logged once per page,
// however many scripts stumble over it.
void PageScript::ReportError(const std::string& message, const char* what)
{
    m_Errors.Add(message);
    // A script stopped at the frame's time is told once, when its run ends.
    if (m_OverTime)
        return;
    if (m_OverBudget)
    {
        Log(std::string(": ") + what + " ran past its budget and was stopped (" + message + ")");
        return;
    }
    const std::string missing = MissingName(message);
    if (!missing.empty())
    {
        if (m_Missing.insert(missing).second)
            PageLog("Page " + m_Host.DocumentURL() + ": " + what + " needs " + missing +
                    ", which this page layer does not have (" + message + ")");
        return;
    }
    Log(std::string(": ") + what + " failed: " + message);
}

// Gives the outermost call a new instruction count and a time slice. From here OverBudget also
// looks at the clock.
void PageScript::BeginRun()
{
    m_Checks = 0;
    m_OverBudget = false;
    m_OverTime = false;
    m_Budget.BeginRun(PageClockNow(), m_RunLimits.frameSeconds, m_RunLimits.sliceSeconds);
    m_Timed = true;
}

void PageScript::EndRun()
{
    m_Budget.EndRun();
    m_Timed = false;
    // The heap's own calls between runs (the next timer's time) run unchecked.
    m_Checks = 0;
    m_OverBudget = false;
    // m_OverTimeLogged falls only with a new heap, so a page that is slow in every frame is told
    // of once.
    if (m_OverTime && !m_OverTimeLogged)
    {
        m_OverTimeLogged = true;
        // Adding 0.5 rounds to the nearest millisecond: 0.0167 s is told as 17 ms.
        PageLog("Page " + m_Host.DocumentURL() + ": a script ran past the page's time in a frame (" +
                std::to_string(static_cast<int>(m_RunLimits.frameSeconds * 1000.0 + 0.5)) +
                " ms) and was stopped");
    }
}

// Called by Settle after the last export, so what the scripts changed until then has reached the
// host. With m_Context null, later calls to Evaluate return an empty string, until LoadDocument
// makes a new heap.
void PageScript::StopForGood()
{
    PageLog("Page " + m_Host.DocumentURL() + ": its scripts ran past their time in " +
            std::to_string(m_Budget.FramesOverInARow()) +
            " frames in a row and are stopped for good; the page stays as it is drawn");
    DestroyHeap();
    m_Frames.clear();
    m_StoppedForGood = true;
}

// Only the outermost call starts and ends a run; a nested one spends the budget of the script that
// led to it. Without timed, the instruction limit still holds but the clock is not looked at. A
// failure, undefined and null all give an empty string, so a caller cannot tell them apart.
std::string PageScript::RunTopLevel(const std::string& script, const char* what, bool timed)
{
    if (m_Context == nullptr)
        return std::string();
    const bool outermost = m_Depth == 0;
    if (outermost && timed)
        BeginRun();
    else if (outermost)
    {
        m_Checks = 0;
        m_OverBudget = false;
    }
    ++m_Depth;
    std::string result;
    if (duk_peval_lstring(m_Context, script.data(), script.size()) != 0)
        ReportError(StringAt(m_Context, -1), what);
    else if (!duk_is_undefined(m_Context, -1) && !duk_is_null(m_Context, -1))
        result = StringAt(m_Context, -1);
    duk_pop(m_Context);
    --m_Depth;
    if (outermost && timed)
        EndRun();
    return result;
}

void PageScript::LoadDocument(const std::string& html, const std::string& bridge)
{
    if (m_Depth > 0)
    {
        // Not under a running script: the heap it runs in goes.
        const std::weak_ptr<PageScript*> self = m_Self;
        PostPageTask([self, html, bridge]() {
            if (const std::shared_ptr<PageScript*> script = self.lock(); script && *script != nullptr)
                (*script)->LoadDocument(html, bridge);
        });
        return;
    }
    // The old heap goes first, because both would count against the same m_HeapBytes.
    DestroyHeap();
    CreateHeap();
    if (m_Context == nullptr)
        return;
    MarkupLimits limits;
    limits.maxElements = GetLimits().maxElements;
    const ParsedMarkup parsed = ParseMarkup(html, limits);
    // What the empty starting page counted or queued is not charged to this one.
    m_Elements = 0;
    m_Frames.clear();
    BuildDocument(parsed.root);
    // The view's own bridge, like the page layer, is not the page's: stopped halfway by the page's
    // budget on a busy frame, it would leave the page without the calls the native side makes.
    if (!bridge.empty())
        RunTopLevel(bridge, "the view's bridge", false);
    // The page's own scripts run in order once it is parsed; each failure stops only its own.
    std::vector<const MarkupNode*> pending{&parsed.root};
    std::vector<std::string> scripts;
    // Walks with a stack of its own instead of recursion. Children are pushed last to first, so
    // that the first is taken next and the scripts come out in document order. The pointers stay
    // good because parsed lives until the function returns.
    while (!pending.empty())
    {
        const MarkupNode* node = pending.back();
        pending.pop_back();
        if (node->name == "script")
        {
            // A missing or empty type means JavaScript. Other types, such as JSON data, are passed
            // over without a log line.
            const std::string* type = node->Attribute("type");
            const bool javascript = type == nullptr || type->empty() || *type == "text/javascript" ||
                                    *type == "application/javascript";
            if (const std::string* src = node->Attribute("src"))
                PageLog("Page " + m_Host.DocumentURL() + ": the script " + *src +
                        " is not run: only a page's own inline scripts run here");
            else if (javascript)
                scripts.push_back(node->children.empty() ? std::string() : node->children.front().text);
            continue;
        }
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            if (!child->isText)
                pending.push_back(&*child);
    }
    // The list was complete before the first script ran, so script elements that a script adds are
    // not run.
    for (const std::string& script : scripts)
        RunTopLevel(script, "a script of the page");
    // Comes after the inline scripts, so that handlers they set are in place.
    RunTopLevel("__fireLoad()", "the page's load handler");
    Settle();
}

// Called from within a running script, it leaves the settling to the outermost call.
std::string PageScript::Evaluate(const std::string& script)
{
    const std::string result = RunTopLevel(script, "a script run in the page");
    if (m_Depth == 0)
        Settle();
    return result;
}

// Slows the timers of a hidden page. With a turn every 1 s and the last at 10.0, timers run at
// 10.0, wait at 10.5 and run again at 11.0. The equality lets several timers share one turn, and a
// page that has had no turn yet need not wait.
bool PageScript::TimersMayRun() const
{
    if (!m_HasTurn || m_Host.IsShown())
        return true;
    const double now = PageClockNow();
    return now == m_LastTurn || now >= m_LastTurn + m_RunLimits.hiddenTurnSeconds;
}

// False means nothing ran, because no timer was due or the page may not run now, and it ends
// Settle's loop.
bool PageScript::RunOneTimer()
{
    const double frame = PageClockNow();
    if (m_Context == nullptr || !TimersMayRun() || m_Budget.FrameIsSpent(frame, m_RunLimits.frameSeconds))
        return false;
    BeginRun();
    ++m_Depth;
    duk_get_global_string(m_Context, "__runTimer");
    duk_push_number(m_Context, kEpochMilliseconds + std::floor(PageClockNow() * 1000.0));
    bool ran = false;
    if (duk_pcall(m_Context, 1) != 0)
    {
        ReportError(StringAt(m_Context, -1), "a timer of the page");
        // A timer that failed has still had its turn; false here would keep the timers behind it
        // waiting.
        ran = true;
    }
    else
        ran = duk_to_boolean(m_Context, -1) != 0;
    duk_pop(m_Context);
    --m_Depth;
    EndRun();
    if (ran)
    {
        m_HasTurn = true;
        m_LastTurn = frame;
    }
    return ran;
}

// Does nothing under a running script, whose outermost call settles when it returns.
void PageScript::RunTimers()
{
    if (m_Depth == 0)
        Settle();
}

// Asks the shim outside a run, which works because EndRun cleared the budget flags. A negative
// time means no timer, and a failed call is taken the same way.
bool PageScript::HasTimers()
{
    if (m_Context == nullptr)
        return false;
    duk_get_global_string(m_Context, "__nextTimer");
    const bool has = duk_pcall(m_Context, 0) == 0 && duk_get_number(m_Context, -1) >= 0;
    duk_pop(m_Context);
    return has;
}

// The host may run scripts from the calls made here, which would settle again; m_Settling turns
// that inner call away. The rounds are limited, so a timer that keeps setting itself again cannot
// hold the frame.
void PageScript::Settle()
{
    if (m_Settling)
        return;
    m_Settling = true;
    for (int round = 0; round < GetLimits().settleRounds; ++round)
    {
        if (!m_Frames.empty())
        {
            // Copied and taken off the queue before the host is called, since the host may run a
            // script that queues more or load a page that clears it.
            const std::string frame = m_Frames.front();
            m_Frames.erase(m_Frames.begin());
            m_Host.FrameNavigation(frame);
            continue;
        }
        if (!RunOneTimer())
            break;
    }
    // After the loop, so the changes of all its timers reach the host as one document.
    FlushDocument();
    m_Settling = false;
    if (m_Context != nullptr && m_Budget.FramesOverInARow() >= m_RunLimits.framesOverBudget)
        StopForGood();
    // Work left over goes on in a posted task. After StopForGood both tests are false, so no
    // further tick is posted.
    if (!m_Frames.empty() || HasTimers())
        PostTick();
}

void PageScript::FlushDocument()
{
    if (!m_Dirty || m_Context == nullptr)
        return;
    // Lowered before the export and the host call, so a change made while the host handles the
    // document is noted for the next time. A failed export is not tried again until the page
    // changes once more.
    m_Dirty = false;
    MarkupNode root;
    if (duk_safe_call(m_Context, &Natives::Export, &root, 0, 1) != 0)
    {
        ReportError(StringAt(m_Context, -1), "the page's document");
        duk_pop(m_Context);
        return;
    }
    duk_pop(m_Context);
    m_Host.DocumentChanged(SerializeMarkup(root, true));
}
}  // namespace webpage
