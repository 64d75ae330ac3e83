#pragma once
// The download disk cache installs the makers of its two stream kinds here; a
// download that asks for the cache while none is installed keeps its stream in
// memory.

#include <string>

class CompressedFileStream;
class UncompressedFileStream;

struct DiskCacheStreamHooks
{
    CompressedFileStream* (*createCompressed)(const std::string& url, int version) = nullptr;
    UncompressedFileStream* (*createUncompressed)(const std::string& url, int version) = nullptr;
};

void SetDiskCacheStreamHooks(const DiskCacheStreamHooks& hooks);
const DiskCacheStreamHooks& GetDiskCacheStreamHooks();
