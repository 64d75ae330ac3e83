/*
 * Keeps one hash map from texture IDs to native handles, built at its first use. Initialize sets
 * the map's two reserved keys once and raises g_KeysSet. Register runs it by itself, while Lookup
 * and Erase go through GetReadyMap and treat a map that is not set up as empty. HashKey reaches
 * the map through KeyHash.
 */
#include "Runtime/GfxDevice/TextureNameMap.h"

#include <google/dense_hash_map>

#include "Runtime/Core/LabelledStlAllocator.h"

namespace texturenamemap_detail
{
// A TextureID is unsigned and 32 bits wide, so as an int64_t it is never negative and cannot
// collide with either reserved key.
const int64_t kEmptyKey = -1;
const int64_t kDeletedKey = -2;

// The hash map library wants the allocator's full set of member types.
template <class T>
class MapAllocator : public LabelledStlAllocator<T, kMemSTL>
{
public:
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    template <class U>
    struct rebind
    {
        typedef MapAllocator<U> other;
    };

    MapAllocator() = default;
    template <class U>
    MapAllocator(const MapAllocator<U>&)
    {
    }
    size_type max_size() const { return size_type(-1) / sizeof(T); }
};

struct KeyHash
{
    size_t operator()(int64_t key) const { return TextureNameMap::HashKey(key); }
};

typedef google::dense_hash_map<int64_t, uint64_t, KeyHash, std::equal_to<int64_t>,
                               MapAllocator<std::pair<const int64_t, uint64_t>>>
    Map;

Map& GetMap()
{
    static Map map;
    return map;
}

bool g_KeysSet = false;

// Look-ups before the first device exist only in tests; they find nothing.
Map* GetReadyMap()
{
    return g_KeysSet ? &GetMap() : nullptr;
}
}

using namespace texturenamemap_detail;

void TextureNameMap::Initialize()
{
    if (g_KeysSet)
        return;
    // dense_hash_map needs its empty key before the first insertion and its deleted key before the
    // first erase, and the empty key may be set only once.
    GetMap().set_empty_key(kEmptyKey);
    GetMap().set_deleted_key(kDeletedKey);
    g_KeysSet = true;
}

void TextureNameMap::Cleanup()
{
}

uint64_t TextureNameMap::Lookup(TextureID id)
{
    Map* map = GetReadyMap();
    if (map == nullptr)
        return 0;
    Map::const_iterator it = map->find(int64_t(id));
    // An ID registered with handle 0 looks the same to the caller as an absent one.
    return it != map->end() ? it->second : 0;
}

void TextureNameMap::Register(TextureID id, uint64_t nativeHandle)
{
    Initialize();
    (*GetReadyMap())[int64_t(id)] = nativeHandle;
}

bool TextureNameMap::Erase(TextureID id)
{
    Map* map = GetReadyMap();
    return map != nullptr && map->erase(int64_t(id)) != 0;
}

uint32_t TextureNameMap::HashKey(int64_t key)
{
    // Unsigned arithmetic wraps on overflow, which the mixing steps rely on.
    uint32_t a = uint32_t(uint64_t(key));
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}
