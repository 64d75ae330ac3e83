#pragma once
// Classes looked up by name. The framework bundle knows the descriptor
// classes; a test can hide one, after which the bundle answers nil for it.

#include <set>
#include <string>

namespace mtl
{
enum class ClassKind
{
    DepthStencilDescriptor,
    StencilDescriptor,
    RenderPipelineDescriptor,
    RenderPipelineColorAttachmentDescriptor,
    RenderPassDescriptor,
    RenderPassAttachmentDescriptor,
    RenderPassColorAttachmentDescriptor,
    RenderPassDepthAttachmentDescriptor,
    RenderPassStencilAttachmentDescriptor,
    SamplerDescriptor,
    VertexDescriptor,
    VertexAttributeDescriptor,
    VertexBufferLayoutDescriptor,
    TextureDescriptor,
};

class Class
{
public:
    Class() = default;
    Class(const char* name, ClassKind kind) : m_Name(name), m_Kind(kind) {}
    explicit operator bool() const { return m_Name != nullptr; }
    // Null for nil.
    const char* Name() const { return m_Name; }
    // Whether objects of this class are of that kind (false for nil).
    bool Makes(ClassKind kind) const { return m_Name != nullptr && m_Kind == kind; }

private:
    const char* m_Name = nullptr;
    ClassKind m_Kind = ClassKind::TextureDescriptor;
};

class Bundle
{
public:
    // The bundle at the framework's path; the same object every time.
    static Bundle& Framework();
    // The framework's path the device loads the bundle from.
    static const char* FrameworkPath();

    // Nil for a name the bundle does not have (or hides).
    Class ClassNamed(const std::string& name) const;
    void HideClass(const std::string& name) { m_Hidden.insert(name); }
    void ShowAllClasses() { m_Hidden.clear(); }

private:
    std::set<std::string> m_Hidden;
};
}  // namespace mtl
