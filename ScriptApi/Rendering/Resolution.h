/*
 * Holds a width, a height and a refresh rate as plain values with simple accessors.
 */
#pragma once
// ZelvoEngine.Resolution: a screen mode, the engine's layout (three int32).
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
// Screen::get_resolutions treats the engine's mode array as an array of this struct, so the order
// and types of the fields must stay as they are.
struct Resolution
{
    MANAGED_VALUE_TYPE(Resolution)
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RefreshRate = 0;

    int32_t get_width() const { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t get_height() const { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t get_refreshRate() const { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }
};
}  // namespace ZelvoEngine
