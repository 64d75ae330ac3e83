/*
 * Turns the serialized friction, bounce and combine fields into a kit material in the physics
 * scene. AwakeFromLoad builds a checked description, creates the kit material or reloads it in
 * place, and then sets the anisotropy on the live object. GetMaterialIndex takes the same route
 * when no kit material exists yet. Setters change just the fields, so the kit keeps the earlier
 * values until the next apply. Saving and restoring carry the kit's own values from one scene to
 * another without going through the fields.
 */
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace physicmaterial_detail
{
// Compared with the length of the friction direction: (0.05, 0, 0) leaves the material isotropic,
// while (0, 0, 2) is long enough and becomes (0, 0, 1).
constexpr float kMinimumAnisotropyLength = 0.1f;

// A friction the kit can take: finite and not negative.
float UsableFriction(float friction, const char* name, const PhysicMaterial& material)
{
    // Infinity would pass the sign test alone, so finiteness is asked as well. NaN fails both
    // tests.
    if (std::isfinite(friction) && friction >= 0.0f)
        return friction;
    WarningStringObject(FormatString("PhysicMaterial %s: %s %g is not a usable friction; 0 is used.",
                                     material.GetName(), name, static_cast<double>(friction)),
                        material.GetInstanceID());
    return 0.0f;
}

// Treats the kit's modes as one contiguous range from average to max, so -1 or a number above the
// maximum falls back to average with a warning that names the field.
int UsableCombineMode(int mode, const char* name, const PhysicMaterial& material)
{
    if (mode >= physics3d::kCombineAverage && mode <= physics3d::kCombineMax)
        return mode;
    WarningStringObject(FormatString("PhysicMaterial %s: %s %d is not a combine mode; average is used.",
                                     material.GetName(), name, mode),
                        material.GetInstanceID());
    return physics3d::kCombineAverage;
}
}

using namespace physicmaterial_detail;

// After ReleaseMainThreadResources this finds a null pointer and releases nothing a second time.
PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

void PhysicMaterial::InitializeClass()
{
    RegisterRenamedField("PhysicMaterial", "bouncyness", "bounciness");
}

void PhysicMaterial::Reset()
{
    // Resets the fields alone. An existing kit material keeps its values until the fields are
    // applied again.
    NamedObject::Reset();
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0.0f;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_FrictionDirection2 = Vector3f(0, 0, 0);
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

void PhysicMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // Has to precede the default copy below, which reads its values back from the kit material and
    // not from the fields.
    ApplyToKit();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // An unset default material also has ID 0, so the extra test keeps a material without an ID
    // from matching it.
    if (manager != nullptr && manager->GetDefaultMaterial().GetInstanceID() == GetInstanceID() &&
        GetInstanceID() != 0)
        CopyToDefaultMaterial();
}

int PhysicMaterial::ReleaseMainThreadResources()
{
    ReleaseKitMaterial();
    return 0;
}

physics3d::MaterialDesc PhysicMaterial::BuildDesc() const
{
    physics3d::MaterialDesc desc;
    desc.dynamicFriction = UsableFriction(m_DynamicFriction, "dynamicFriction", *this);
    desc.staticFriction = UsableFriction(m_StaticFriction, "staticFriction", *this);
    // std::clamp returns NaN unchanged, so NaN is replaced first. 1.5 becomes 1 and -0.2 becomes
    // 0, both without a warning.
    desc.restitution = std::isnan(m_Bounciness) ? 0.0f : std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = UsableFriction(m_DynamicFriction2, "dynamicFriction2", *this);
    desc.staticFrictionV = UsableFriction(m_StaticFriction2, "staticFriction2", *this);
    // This direction and the zero flags last only until ApplyAnisotropy, which sets both from
    // m_FrictionDirection2.
    desc.dirOfAnisotropy = physics3d::Vec3(1, 0, 0);
    desc.flags = 0;
    desc.frictionCombineMode = UsableCombineMode(m_FrictionCombine, "frictionCombine", *this);
    desc.restitutionCombineMode = UsableCombineMode(m_BounceCombine, "bounceCombine", *this);
    return desc;
}

void PhysicMaterial::ApplyToKit()
{
    // Without a scene nothing is made and m_KitMaterial stays as it was; GetMaterialIndex tries
    // again on a later call if it is null.
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    physics3d::MaterialDesc desc = BuildDesc();
    // Reloading in place leaves m_MaterialIndex as it is, so shapes that name the material by
    // index need no update.
    if (m_KitMaterial != nullptr)
        m_KitMaterial->loadFromDesc(desc);
    else
    {
        m_KitMaterial = scene->createMaterial(desc);
        if (m_KitMaterial == nullptr)
            return;
        m_MaterialIndex = m_KitMaterial->getMaterialIndex();
    }
    // Needed after a reload too: the description carries flags of 0, so the anisotropic bit has to
    // be set again.
    ApplyAnisotropy();
}

void PhysicMaterial::ApplyAnisotropy()
{
    const Vector3f& direction = m_FrictionDirection2;
    // A NaN length is caught by the negated comparison below; an infinite one passes the minimum
    // and needs its own test.
    const float length = Magnitude(direction);
    // Shorter than 0.1 (or not finite) switches anisotropy off rather than normalising noise.
    if (!(length >= kMinimumAnisotropyLength) || !std::isfinite(length))
    {
        m_KitMaterial->setDirOfAnisotropy(physics3d::Vec3(0, 0, 0));
        m_KitMaterial->setFlags(m_KitMaterial->getFlags() & ~uint32_t(physics3d::kMaterialAnisotropic));
        return;
    }
    // The length is at least 0.1 here, so the division is well defined: (3, 0, 4) has length 5 and
    // becomes (0.6, 0, 0.8).
    m_KitMaterial->setDirOfAnisotropy(ToKit(direction / length));
    m_KitMaterial->setFlags(m_KitMaterial->getFlags() | physics3d::kMaterialAnisotropic);
}

physics3d::MaterialIndex PhysicMaterial::GetMaterialIndex()
{
    // A collider may ask before this material was awoken: the kit material is made now.
    if (m_KitMaterial == nullptr)
        ApplyToKit();
    // Testing the pointer keeps the -1 of an unmade material from reaching a caller.
    return m_KitMaterial != nullptr ? static_cast<physics3d::MaterialIndex>(m_MaterialIndex) : 0;
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    physics3d::Scene* scene = GetPhysicsScene();
    // Called for its side effect of making the kit material when there is none. An existing one is
    // copied below with the values it last received, not with later field changes.
    GetMaterialIndex();
    if (scene == nullptr || m_KitMaterial == nullptr)
        return;
    physics3d::MaterialDesc desc;
    m_KitMaterial->saveToDesc(desc);
    if (physics3d::Material* defaultMaterial = scene->getMaterialFromIndex(0))
        defaultMaterial->loadFromDesc(desc);
}

void PhysicMaterial::ReleaseKitMaterial()
{
    // With no scene to release into, just the two members are cleared.
    if (m_KitMaterial != nullptr)
        if (physics3d::Scene* scene = GetPhysicsScene())
            scene->releaseMaterial(*m_KitMaterial);
    m_KitMaterial = nullptr;
    m_MaterialIndex = -1;
}

bool PhysicMaterial::SaveKitMaterial(physics3d::MaterialDesc& desc) const
{
    // On false, desc is left untouched, which tells the caller that there is nothing to restore.
    if (m_KitMaterial == nullptr)
        return false;
    m_KitMaterial->saveToDesc(desc);
    return true;
}

void PhysicMaterial::RestoreKitMaterial(const physics3d::MaterialDesc& desc)
{
    // The old pointer is overwritten and not released, so the earlier kit material must already
    // have been dealt with by the caller.
    physics3d::Scene* scene = GetPhysicsScene();
    m_KitMaterial = scene != nullptr ? scene->createMaterial(desc) : nullptr;
    if (m_KitMaterial != nullptr)
    {
        m_MaterialIndex = m_KitMaterial->getMaterialIndex();
        return;
    }
    ErrorString(std::string("Invalid physics material ") + GetName());
    // The pointer is null here, so a later GetMaterialIndex tries to build the material again from
    // the fields.
    m_MaterialIndex = 0;
}

// ---- transfer ----

template <class TransferFunction>
void PhysicMaterial::TransferFields(TransferFunction& transfer)
{
    // This one list serves reading, writing and the type tree. Its names and order define the
    // serialized layout, so a change here affects all three together.
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kEditableFieldFlags);
    transfer.Transfer(m_StaticFriction, "staticFriction", kEditableFieldFlags);
    transfer.Transfer(m_Bounciness, "bounciness", kEditableFieldFlags);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    TransferVector3(transfer, m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

void PhysicMaterial::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void PhysicMaterial::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void PhysicMaterial::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "PhysicMaterial", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

namespace physicmaterial_detail
{
void RegisterClass()
{
    // The base has to be known first, because the registration below names it as the parent by its
    // ID.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kPhysicMaterialClassID, kNamedObjectClassID, "PhysicMaterial", sizeof(PhysicMaterial),
                          ProduceObject<PhysicMaterial>, false);
}
}

void RegisterPhysicMaterialClass()
{
    RegisterClassCallbacks(kPhysicMaterialClassID, physicmaterial_detail::RegisterClass,
                           PhysicMaterial::InitializeClass, nullptr, nullptr);
}
