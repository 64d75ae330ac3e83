#pragma once
// Which of the 32 shape groups collide with which: a symmetric bit matrix,
// every pair colliding at first. Kept by each backend's scene.

#include <cstdint>

namespace physics3d
{
class GroupCollisionMatrix
{
public:
    GroupCollisionMatrix()
    {
        for (uint32_t& row : m_Rows)
            row = 0xFFFFFFFFu;
    }
    // Groups of 32 or more are refused (false); true when the matrix changed.
    bool Set(uint16_t group1, uint16_t group2, bool enable)
    {
        if (group1 >= 32 || group2 >= 32)
            return false;
        uint32_t before = m_Rows[group1];
        if (enable)
        {
            m_Rows[group1] |= 1u << group2;
            m_Rows[group2] |= 1u << group1;
        }
        else
        {
            m_Rows[group1] &= ~(1u << group2);
            m_Rows[group2] &= ~(1u << group1);
        }
        return before != m_Rows[group1];
    }
    bool Get(uint16_t group1, uint16_t group2) const
    {
        return group1 < 32 && group2 < 32 && ((m_Rows[group1] >> group2) & 1u) != 0;
    }

private:
    uint32_t m_Rows[32];
};
}
