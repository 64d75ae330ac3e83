#include "Platform/WebPage/Script/PageScript.h"

// Duktape's execution check, named in its configuration (CMakeLists.txt): C linkage, as the
// library is C.
extern "C" int webpage_duktape_over_budget(void* udata)
{
    return udata != nullptr && webpage::PageScript::OverBudget(udata) != 0;
}
