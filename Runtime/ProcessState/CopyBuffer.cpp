#include "Runtime/ProcessState/CopyBuffer.h"

#include <mutex>

namespace copy_buffer_detail
{
std::mutex g_Mutex;
std::string g_Text;
}  // namespace copy_buffer_detail

std::string GetCopyBuffer()
{
    std::lock_guard<std::mutex> lock(copy_buffer_detail::g_Mutex);
    return copy_buffer_detail::g_Text;
}

void SetCopyBuffer(const std::string& text)
{
    std::lock_guard<std::mutex> lock(copy_buffer_detail::g_Mutex);
    copy_buffer_detail::g_Text = text;
}
