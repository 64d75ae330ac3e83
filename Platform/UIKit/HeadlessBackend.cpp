/*
 * Runs an event loop's waiting and clock without a window, merging events queued by other threads,
 * quit signals and real or simulated time. QueueEvent stores an event under the mutex and then
 * writes to an eventfd, which WaitForEvents polls; the signal handler sets a flag and writes to
 * the same descriptor. WaitForEvents looks at the queue before it sleeps and again afterwards.
 * Start must come first, since without the descriptor no wait blocks and no signal is caught; Stop
 * undoes it.
 */
#include "Platform/UIKit/HeadlessBackend.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "Platform/UIKit/Device.h"

namespace uikit
{
namespace
{
// The backend whose wake-up descriptor the signal handler writes to.
std::atomic<int> g_SignalWakeFd{-1};
std::atomic<bool> g_QuitSignalled{false};
// The handlers found by Start, put back by Stop.
struct sigaction g_PreviousInt;
struct sigaction g_PreviousTerm;

void OnQuitSignal(int)
{
    // Set before the write, so that a loop woken by it finds the flag already true.
    g_QuitSignalled.store(true);
    const int fd = g_SignalWakeFd.load();
    if (fd >= 0)
    {
        const uint64_t one = 1;
        // Only async-signal-safe calls here; a full counter still wakes the loop.
        ssize_t ignored = write(fd, &one, sizeof(one));
        (void)ignored;
    }
}

double MonotonicSeconds()
{
    using namespace std::chrono;
    // Steady, so a change of the wall clock does not shift deadlines; only differences between two
    // readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options()) {}

HeadlessBackend::HeadlessBackend(const Options& options) : m_Options(options) {}

HeadlessBackend::~HeadlessBackend() { Stop(); }

bool HeadlessBackend::Start(std::string& error)
{
    if (m_WakeFd >= 0)
        return true;
    // Non-blocking, because DrainWakeups also reads when the count is zero and would otherwise
    // hang there.
    m_WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_WakeFd < 0)
    {
        error = "cannot make the run loop's wake-up descriptor";
        return false;
    }
    // One backend at a time owns the signals: another started meanwhile finds the descriptor taken
    // and installs nothing, so the saved handlers are not overwritten with OnQuitSignal.
    if (m_Options.handleSignals && g_SignalWakeFd.load() < 0)
    {
        g_QuitSignalled.store(false);
        g_SignalWakeFd.store(m_WakeFd);
        struct sigaction action = {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &g_PreviousInt);
        sigaction(SIGTERM, &action, &g_PreviousTerm);
        m_SignalsInstalled = true;
    }
    return true;
}

void HeadlessBackend::Stop()
{
    // The old handlers return before the descriptor is closed, as its number may soon belong to
    // another file.
    if (m_SignalsInstalled)
    {
        sigaction(SIGINT, &g_PreviousInt, nullptr);
        sigaction(SIGTERM, &g_PreviousTerm, nullptr);
        g_SignalWakeFd.store(-1);
        m_SignalsInstalled = false;
    }
    if (m_WakeFd >= 0)
    {
        close(m_WakeFd);
        m_WakeFd = -1;
    }
}

Size HeadlessBackend::GetScreenSize() const { return GetDeviceProfile().screenSize; }

double HeadlessBackend::GetScreenScale() const { return GetDeviceProfile().scale; }

double HeadlessBackend::Now() const
{
    return m_Options.virtualTime || m_Options.steppedTime ? m_VirtualNow.load() : MonotonicSeconds();
}

void HeadlessBackend::StepClockTo(double now)
{
    if ((m_Options.steppedTime || m_Options.virtualTime) && now > m_VirtualNow.load())
        m_VirtualNow.store(now);
}

void HeadlessBackend::QueueEvent(const BackendEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queued.push_back(event);
    }
    // Woken after the push and outside the lock: the loop finds the event there and need not wait
    // for the mutex.
    Wake();
}

void HeadlessBackend::InjectTouches(const std::vector<TouchInput>& touches, double timestamp)
{
    BackendEvent event;
    event.type = BackendEvent::kTouches;
    event.touches = touches;
    event.timestamp = timestamp >= 0.0 ? timestamp : Now();
    QueueEvent(event);
}

void HeadlessBackend::Wake()
{
    if (m_WakeFd < 0)
        return;
    const uint64_t one = 1;
    ssize_t ignored = write(m_WakeFd, &one, sizeof(one));
    (void)ignored;
}

void HeadlessBackend::DrainWakeups()
{
    // One read takes the whole count and zeroes it; a wake-up written after it wakes the next wait.
    uint64_t count = 0;
    if (m_WakeFd >= 0)
    {
        ssize_t ignored = read(m_WakeFd, &count, sizeof(count));
        (void)ignored;
    }
}

bool HeadlessBackend::TakeQueued(std::vector<BackendEvent>& events)
{
    bool any = false;
    // Tested only by the backend that installed the handlers. Several signals before this point
    // give a single quit, placed ahead of the queued events.
    if (m_SignalsInstalled && g_QuitSignalled.exchange(false))
    {
        BackendEvent quit;
        quit.type = BackendEvent::kQuitRequested;
        events.push_back(quit);
        any = true;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    any = any || !m_Queued.empty();
    events.insert(events.end(), m_Queued.begin(), m_Queued.end());
    m_Queued.clear();
    return any;
}

void HeadlessBackend::WaitForEvents(double deadline, std::vector<BackendEvent>& events)
{
    if (TakeQueued(events))
    {
        // An event queued between the take and this drain loses its wake-up but not its place: the
        // next wait looks at the queue first.
        DrainWakeups();
        return;
    }
    const bool forever = std::isinf(deadline);
    // Without a deadline there is no time to move a stepped clock to, so this sleeps until an
    // event, Wake or a signal.
    if (m_Options.steppedTime && forever && m_WakeFd >= 0)
    {
        pollfd descriptor = {m_WakeFd, POLLIN, 0};
        poll(&descriptor, 1, -1);
        DrainWakeups();
        TakeQueued(events);
        return;
    }
    if (m_Options.virtualTime || m_Options.steppedTime)
    {
        // Virtual time never blocks: it jumps to the deadline (or stands still without one).
        if (!forever && deadline > m_VirtualNow.load())
            m_VirtualNow.store(deadline);
        DrainWakeups();
        TakeQueued(events);
        return;
    }
    int timeoutMs = -1;
    if (!forever)
    {
        const double seconds = deadline - Now();
        // Rounded up so that the poll does not time out short of the deadline: 12.3 ms waits 13.
        // The cap of an hour (3,600,000 ms) keeps the value within an int, so a wait for a later
        // deadline can end early with no events.
        timeoutMs = seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0));
    }
    if (timeoutMs != 0 && m_WakeFd >= 0)
    {
        pollfd descriptor = {m_WakeFd, POLLIN, 0};
        poll(&descriptor, 1, timeoutMs);
    }
    DrainWakeups();
    TakeQueued(events);
}
int HeadlessBackend::ShowMessageBox(const std::string& title, const std::string& message,
                                    const std::vector<std::string>& buttons)
{
    // Recorded before the answers are looked at, so a box without a scripted answer is listed too.
    m_MessageBoxes.push_back(MessageBoxRecord{title, message, buttons});
    if (m_MessageBoxAnswers.empty())
        return -1;
    const int answer = m_MessageBoxAnswers.front();
    m_MessageBoxAnswers.pop_front();
    return answer;
}

void HeadlessBackend::QueueMessageBoxAnswer(int button) { m_MessageBoxAnswers.push_back(button); }
}  // namespace uikit
