#include "Client/ads/Tests/RecordingBrowserController.h"

#include <algorithm>

namespace svc {
namespace ads {

namespace {

struct Records
{
    std::vector<std::string> loads;
    int presentations = 0;
    std::vector<RecordingBrowserController*> living;
};

Records& records()
{
    static Records* state = new Records();
    return *state;
}

}

RecordingBrowserController::RecordingBrowserController(const std::function<void()>& onHidden) : m_onHidden(onHidden)
{
    records().living.push_back(this);
}

RecordingBrowserController::~RecordingBrowserController()
{
    std::vector<RecordingBrowserController*>& living = records().living;
    living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

void RecordingBrowserController::load(const std::string& url)
{
    records().loads.push_back(url);
}

void RecordingBrowserController::present()
{
    ++records().presentations;
}

std::vector<std::string> RecordingBrowserController::loads()
{
    return records().loads;
}

int RecordingBrowserController::presentations()
{
    return records().presentations;
}

void RecordingBrowserController::clear()
{
    records().loads.clear();
    records().presentations = 0;
}

void RecordingBrowserController::leaveScreen()
{
    // A callback may release its browser, and with it the controller.
    const std::vector<RecordingBrowserController*> living = records().living;
    for (RecordingBrowserController* controller : living)
    {
        const std::vector<RecordingBrowserController*>& now = records().living;
        if (std::find(now.begin(), now.end(), controller) == now.end() || !controller->m_onHidden)
            continue;
        const std::function<void()> onHidden = controller->m_onHidden;
        onHidden();
    }
}

}
}
