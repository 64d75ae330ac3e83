/*
 * Stores height fields and turns them into Bullet shapes. Take unpacks a description into the raw
 * samples, kept for getSample, and into a float array in Bullet's order, which
 * MakeHeightFieldShape hands to the terrain shape. Bullet reads that array in place rather than
 * copying it, so a field must outlive the shapes built on it: a field in use cannot be released,
 * and its users are told when it is reloaded.
 */
#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
// Needs a valid description with at least one sample, as the first one seeds the range of heights.
void BulletHeightField::Take(const HeightFieldDesc& desc)
{
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Samples.resize(size_t(m_Rows) * size_t(m_Columns));
    const uint8_t* bytes = static_cast<const uint8_t*>(desc.samples);
    // Copying bytes allows any stride and alignment in the caller's data.
    for (size_t i = 0; i < m_Samples.size(); ++i)
        std::memcpy(&m_Samples[i], bytes + i * desc.sampleStride, sizeof(uint32_t));
    // Bullet walks rows (our x) fastest.
    m_Heights.resize(m_Samples.size());
    m_Minimum = m_Maximum = float(HeightFieldSampleHeight(m_Samples[0]));
    for (uint32_t row = 0; row < m_Rows; ++row)
        for (uint32_t column = 0; column < m_Columns; ++column)
        {
            const float height = float(HeightFieldSampleHeight(m_Samples[size_t(row) * m_Columns + column]));
            // Samples are stored row by row, heights column by column: with 3 rows and 4 columns,
            // row 1, column 2 is sample 1 * 4 + 2 = 6 and height 2 * 3 + 1 = 7.
            m_Heights[size_t(column) * m_Rows + row] = height;
            m_Minimum = std::min(m_Minimum, height);
            m_Maximum = std::max(m_Maximum, height);
        }
}

bool BulletHeightField::loadFromDesc(const HeightFieldDesc& desc)
{
    if (!desc.isValid())
        return false;
    Take(desc);
    // The resize may have moved the heights and the range may have changed, so shapes built
    // earlier hold outdated values. An invalid description returns before anything is touched.
    for (BulletShape* user : m_Users)
        user->HeightFieldChanged();
    return true;
}

uint32_t BulletHeightField::getSample(uint32_t row, uint32_t column) const
{
    // Outside the field the answer is 0, which a real sample may also hold.
    if (row >= m_Rows || column >= m_Columns)
        return 0;
    return m_Samples[size_t(row) * m_Columns + column];
}

void BulletHeightField::RemoveUser(BulletShape* shape)
{
    m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), shape), m_Users.end());
}

HeightField* BulletPhysicsSDK::createHeightField(const HeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        ReportError(kErrorInvalidParameter, "createHeightField: invalid height field description");
        return nullptr;
    }
    m_HeightFields.push_back(std::make_unique<BulletHeightField>(desc));
    return m_HeightFields.back().get();
}

void BulletPhysicsSDK::releaseHeightField(HeightField& heightField)
{
    auto found = std::find_if(m_HeightFields.begin(), m_HeightFields.end(),
                              [&](const std::unique_ptr<BulletHeightField>& h) { return h.get() == &heightField; });
    // A field this SDK does not own is ignored without an error.
    if (found == m_HeightFields.end())
        return;
    if ((*found)->getReferenceCount() != 0)
    {
        ReportError(kErrorInvalidOperation, "releaseHeightField: the height field is still used by shapes");
        return;
    }
    m_HeightFields.erase(found);
}

// A compound holding Bullet's height-field shape, moved so that sample (0, 0)
// at height 0 lies at the origin (Bullet centres the field on its bounds).
std::unique_ptr<btCollisionShape> MakeHeightFieldShape(const BulletHeightField& field,
                                                       const HeightFieldShapeDesc& desc,
                                                       std::unique_ptr<btCollisionShape>& inner)
{
    float minimum = field.MinimumHeight();
    float maximum = field.MaximumHeight();
    // A flat field still needs a box of some height.
    if (maximum <= minimum)
        maximum = minimum + 1.0f;
    auto terrain = std::make_unique<btHeightfieldTerrainShape>(int(field.getNbRows()), int(field.getNbColumns()),
                                                               field.Heights(), minimum, maximum, 1, true);
    terrain->setLocalScaling(btVector3(desc.rowScale, desc.heightScale, desc.columnScale));
    const btVector3 centre(0.5f * float(field.getNbRows() - 1) * desc.rowScale,
                           0.5f * (minimum + maximum) * desc.heightScale,
                           0.5f * float(field.getNbColumns() - 1) * desc.columnScale);
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), centre), terrain.get());
    // Bullet's compound does not own its children, so the caller must keep inner alive as long as
    // the compound.
    inner = std::move(terrain);
    return compound;
}
}
