#pragma once
// An image (assembly): a named set of classes, looked up by namespace and name.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace managed {

class Class;

class Image {
public:
    // The image of that name, made on first use.
    static Image* Get(std::string_view name);
    static Image* Find(std::string_view name);
    static std::vector<Image*> GetAll();

    const char* GetName() const { return m_Name.c_str(); }
    Class* FindClass(std::string_view nameSpace, std::string_view name) const;
    std::vector<Class*> GetClasses() const;  // in registration order, generic instances and arrays included

    // Registration. Generic instances and array classes are listed but not found by name.
    void AddClass(Class* klass, bool findableByName);

private:
    explicit Image(std::string name) : m_Name(std::move(name)) {}

    std::string m_Name;
    mutable std::mutex m_Mutex;
    std::vector<Class*> m_Classes;
    std::map<std::string, Class*> m_ByName;  // key: namespace, '\x1f', name
};

// Registers every class of this library (the core library) and returns them; the first call
// does the work. Start-up calls it, so that no class is missing from a link.
const std::vector<Class*>& RegisterCorlibClasses();
// The core library image; its classes are registered by the first call.
Image* GetCorlibImage();
inline constexpr const char* kCorlibImageName = "corlib";

// Every class of every image, for walks over static fields.
std::vector<Class*> GetAllClasses();

}  // namespace managed
