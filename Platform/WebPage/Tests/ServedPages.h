#pragma once
// What the page fetcher answers in the page tests: bodies by URL, a 404 for
// any other. Install Serve with webpage::SetPageSource.

#include <map>
#include <string>
#include <vector>

#include "Platform/WebPage/PageFetcher.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace servedpages
{
inline std::map<std::string, webpage::FetchResult>& Served()
{
    static std::map<std::string, webpage::FetchResult> served;
    return served;
}

inline webpage::FetchResult Serve(const std::string& url)
{
    const auto found = Served().find(url);
    if (found != Served().end())
        return found->second;
    webpage::FetchResult missing;
    missing.ok = true;
    missing.status = 404;
    return missing;
}

inline void ServeBody(const std::string& url, const std::string& body)
{
    webpage::FetchResult result;
    result.ok = true;
    result.status = 200;
    result.body = body;
    Served()[url] = result;
}

// A PNG picture of 40 x 20 pixels, all red.
inline void ServeRedPicture(const std::string& url)
{
    imagefiles::PNGFileDescription png;
    png.width = 40;
    png.height = 20;
    png.colorType = 2;
    png.rows.assign(20, std::vector<uint8_t>());
    for (std::vector<uint8_t>& row : png.rows)
        for (int x = 0; x < png.width; ++x)
            row.insert(row.end(), {255, 0, 0});
    const std::vector<uint8_t> file = imagefiles::WritePNGFile(png);
    ServeBody(url, std::string(file.begin(), file.end()));
}
}  // namespace servedpages
