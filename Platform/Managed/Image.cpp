/*
 * Keeps the process-wide list of images and, in each image, its classes by order of arrival and by
 * name. Registration takes the class building lock, adds classes through RegisterClassInImage and
 * queues their checks; the outermost unlock on that thread then runs those checks. Lookups use
 * separate locks, one for the image list and one in each image, and return pointers or copies, so
 * callers hold no lock afterwards.
 */
#include "Platform/Managed/Image.h"

#include <memory>
#include <mutex>
#include <utility>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/RegistrationCheck.h"

namespace managed {

namespace {
struct ImageRegistry {
    std::mutex mutex;
    // Held by pointer, so an Image* handed out stays valid when the vector grows.
    std::vector<std::unique_ptr<Image>> images;
};

ImageRegistry& Images() {
    static ImageRegistry* registry = new ImageRegistry();  // lives to the end of the process
    return *registry;
}

std::string NameKey(std::string_view nameSpace, std::string_view name) {
    std::string key(nameSpace);
    // The divider keeps pairs apart that would join to the same text, such as "AB" with "C" and
    // "A" with "BC".
    key += '\x1f';
    key += name;
    return key;
}

std::recursive_mutex& ClassBuildingMutex() {
    // Recursive, because a thread that is building one class may lock again to build another.
    static std::recursive_mutex* mutex = new std::recursive_mutex();
    return *mutex;
}

// Classes built inside the outermost lock of this thread, checked once it is released (a class's
// parent may be completed only after the class itself).
thread_local int t_BuildingDepth = 0;
thread_local std::vector<Class*>* t_PendingChecks = nullptr;
}  // namespace

Image* Image::Get(std::string_view name) {
    ImageRegistry& registry = Images();
    // Search and insertion share one lock, so two threads asking for a new name get the same
    // Image.
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (auto& image : registry.images)
        if (image->m_Name == name) return image.get();
    registry.images.push_back(std::unique_ptr<Image>(new Image(std::string(name))));
    return registry.images.back().get();
}

Image* Image::Find(std::string_view name) {
    ImageRegistry& registry = Images();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (auto& image : registry.images)
        if (image->m_Name == name) return image.get();
    return nullptr;
}

std::vector<Image*> Image::GetAll() {
    ImageRegistry& registry = Images();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<Image*> all;
    for (auto& image : registry.images) all.push_back(image.get());
    return all;
}

Class* Image::FindClass(std::string_view nameSpace, std::string_view name) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_ByName.find(NameKey(nameSpace, name));
    return found == m_ByName.end() ? nullptr : found->second;
}

std::vector<Class*> Image::GetClasses() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Classes;
}

void Image::AddClass(Class* klass, bool findableByName) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A class that cannot be found by name is still listed by GetClasses.
    m_Classes.push_back(klass);
    if (findableByName) m_ByName.emplace(NameKey(klass->GetNamespace(), klass->GetName()), klass);
}

std::vector<Class*> GetAllClasses() {
    std::vector<Class*> all;
    for (Image* image : Image::GetAll()) {
        std::vector<Class*> classes = image->GetClasses();
        all.insert(all.end(), classes.begin(), classes.end());
    }
    return all;
}

const Type* GetClassType(const Class* klass) { return &klass->GetType(); }

namespace detail {
void LockClassBuilding() {
    ClassBuildingMutex().lock();
    ++t_BuildingDepth;
}

void UnlockClassBuilding() {
    std::vector<Class*>* pending = nullptr;
    // Going from depth 2 to 1 leaves the list alone; only 1 to 0 takes it. The list is detached
    // before the checks run, so a check that builds further classes starts a new one. Running them
    // after unlock() keeps other threads from waiting on them.
    if (--t_BuildingDepth == 0) pending = std::exchange(t_PendingChecks, nullptr);
    ClassBuildingMutex().unlock();
    if (pending == nullptr) return;
    for (Class* klass : *pending) CheckRegisteredClass(klass);
    delete pending;
}

// Call it between LockClassBuilding and UnlockClassBuilding: the list belongs to this thread and
// is emptied only by its outermost unlock.
void QueueRegistrationCheck(Class* klass) {
    if (t_PendingChecks == nullptr) t_PendingChecks = new std::vector<Class*>();
    t_PendingChecks->push_back(klass);
}
void RegisterClassInImage(Class* klass, bool findableByName) { klass->GetImage()->AddClass(klass, findableByName); }
}  // namespace detail

}  // namespace managed
