#pragma once
// A camera's full-screen filters, supplied by components on its game object:
// the opaque list runs right after the opaque objects, the final list after the
// whole scene. Each list runs in the order of the filters' components on the
// game object.

#include <vector>

class Object;

// Reads source and writes destination (null: the back buffer).
typedef void (*ImageFilterFunction)(Object& object, Object* source, Object* destination);

struct ImageFilter
{
    Object* object = nullptr;
    ImageFilterFunction function = nullptr;
    // The filter's output is low dynamic range.
    bool transformsToLDR = false;
    bool opaque = false;
};

class ImageFilterList
{
public:
    // Into the list that the opaque flag chooses, after every filter whose component comes at or
    // before the new one's.
    void Add(const ImageFilter& filter);
    // Every record of that object and function, from both lists.
    void Remove(Object* object, ImageFilterFunction function);

    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_Opaque; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_Final; }
    bool IsEmpty() const { return m_Opaque.empty() && m_Final.empty(); }

private:
    std::vector<ImageFilter> m_Opaque;
    std::vector<ImageFilter> m_Final;
};

// The object's position among its game object's components; -1 when it is no component on one.
int GetComponentIndex(Object* object);
