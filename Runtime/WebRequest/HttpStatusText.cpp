#include "Runtime/WebRequest/HttpStatusText.h"

namespace
{
struct StatusText
{
    int status;
    const char* text;
};

const StatusText kStatusTexts[] = {
    {100, "continue"}, {101, "switching protocols"}, {200, "no error"}, {201, "created"}, {202, "accepted"},
    {203, "non-authoritative information"}, {204, "no content"}, {205, "reset content"},
    {206, "partial content"}, {300, "multiple choices"}, {301, "moved permanently"}, {302, "found"},
    {303, "see other"}, {304, "not modified"}, {305, "use proxy"}, {307, "temporarily redirected"},
    {308, "permanently redirected"}, {400, "bad request"}, {401, "unauthorized"}, {402, "payment required"},
    {403, "forbidden"}, {404, "not found"}, {405, "method not allowed"}, {406, "unacceptable"},
    {407, "proxy authentication required"}, {408, "request timed out"}, {409, "conflict"}, {410, "no longer exists"},
    {411, "length required"}, {412, "precondition failed"}, {413, "request too large"},
    {414, "requested URL too long"}, {415, "unsupported media type"}, {416, "requested range not satisfiable"},
    {417, "expectation failed"}, {429, "too many requests"}, {500, "internal server error"},
    {501, "unimplemented"}, {502, "bad gateway"}, {503, "service unavailable"}, {504, "gateway timed out"},
    {505, "unsupported version"},
};
}

const char* GetHttpStatusText(int status)
{
    for (const StatusText& entry : kStatusTexts)
        if (entry.status == status)
            return entry.text;
    if (status >= 100 && status < 600)
    {
        static const char* const kClassTexts[] = {"informational", "success", "redirection", "client error",
                                                  "server error"};
        return kClassTexts[status / 100 - 1];
    }
    return "unknown status";
}
