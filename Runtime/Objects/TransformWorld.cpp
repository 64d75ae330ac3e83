// World-space computations of Transform: every query walks the father chain; only the
// local-to-world matrix is cached per node.

#include <cmath>

#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/Transform.h"

namespace transform_world_detail
{
// 1/s, or 0 for a scale too small to invert.
float InverseScale(float s)
{
    // Returning 0 keeps a flattened axis from turning into infinity; NaN fails the comparison and
    // gives 0 as well. 0.5 gives 2, 1e-6 gives 0.
    return std::fabs(s) > 1e-5f ? 1.0f / s : 0.0f;
}

constexpr int kMatrixChainCapacity = 31;
}

// Carries the local position up the chain; each ancestor applies its scale, then its rotation,
// then its offset. The node's own rotation and scale play no part. Local (1, 0, 0) under a father
// at (5, 0, 0) with scale 2 and no rotation gives 2 + 5 = 7 on x.
Vector3f Transform::GetPosition() const
{
    Vector3f p = m_LocalPosition;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        p = a->m_LocalPosition + RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p));
    return p;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        q = a->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndType(position, rotation);
}

// One walk yields all three values with the same steps as GetPosition and GetRotation, so a change
// there must be repeated here. Mirrored nodes cancel in pairs: two nodes of kind 6 give type 2.
uint8_t Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    uint8_t type = CombineTransformType(0, m_ScaleKind);
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        p = a->m_LocalPosition + RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p));
        q = a->m_LocalRotation * q;
        type = CombineTransformType(type, a->m_ScaleKind);
    }
    position = p;
    rotation = q;
    return type;
}

Vector3f Transform::GetEulerAngles() const
{
    return QuaternionToEuler(GetRotation()) * kRad2Deg;
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    Transform* father = GetParent();
    // m_LocalPosition lives in the father's space, so the world position is converted first. No
    // change message is sent; that is left to the caller.
    m_LocalPosition = father != nullptr ? father->InverseTransformPoint(position) : position;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    Transform* father = GetParent();
    // For a unit quaternion the conjugate is the inverse, so this removes the father's world
    // rotation. The result is stored at whatever length it has, while SetRotation normalises it.
    m_LocalRotation = father != nullptr ? Conjugate(father->GetRotation()) * rotation : rotation;
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    Transform* father = GetParent();
    m_LocalRotation = NormalizeSafe(father != nullptr ? Conjugate(father->GetRotation()) * rotation : rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotation(const Vector3f& eulerDegrees)
{
    SetRotation(EulerToQuaternion(eulerDegrees * kDeg2Rad));
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionWithoutNotification(position);
    Transform* father = GetParent();
    m_LocalRotation = NormalizeSafe(father != nullptr ? Conjugate(father->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // Reset first, so that the matrix read next holds the ancestors and the node's own rotation
    // but not its old scale. Multiplying the target by the inverse then leaves the local scale:
    // ancestors scaled by 2 and a target of 6 give 3.
    m_LocalScale = Vector3f(1, 1, 1);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert(); // a singular matrix becomes zero, and so does the scale
    Matrix3x3f local = inverse * worldRotationAndScale;
    // Only the diagonal fits into three scale factors; shear in the other entries is dropped.
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    MarkScaleKindDirty();
}

// Finds where the pivot must go for localPoint to land on worldPoint, by adding the present offset
// from point to pivot. With the pivot at x = 5 and the point now at 7 but wanted at 10, the result
// is 8.
Vector3f Transform::GetPositionForLocalPoint(const Vector3f& worldPoint, const Vector3f& localPoint) const
{
    return worldPoint - TransformPoint(localPoint) + GetPosition();
}

void Transform::SetPositionForLocalPoint(const Vector3f& worldPoint, const Vector3f& localPoint)
{
    SetPosition(GetPositionForLocalPoint(worldPoint, localPoint));
}

void Transform::RotateAroundAxis(const Vector3f& worldAxis, float angle)
{
    // The axis is brought into local space because the turn is multiplied on the right; together
    // they amount to a turn about the world axis. The angle is in radians.
    Vector3f a = InverseTransformDirection(worldAxis);
    float sqrLength = SqrMagnitude(a);
    // Written as a negated comparison so that a NaN axis is turned away too. Axes shorter than
    // about 0.003 leave the rotation unchanged and send nothing.
    if (!(sqrLength > 1e-5f))
        return;
    Vector3f n = a / std::sqrt(sqrLength);
    float s = std::sin(angle * 0.5f);
    Quaternionf q(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
    m_LocalRotation = Normalize(m_LocalRotation * q);
    SendTransformChanged(kRotationChanged);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* a = this; a != nullptr; a = a->GetParent())
        p = a->m_LocalPosition + RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p));
    return p;
}

// Undoes TransformPoint from the root down: the father's space first, then offset, rotation and
// scale. A node at x = 5 with scale 2 turns 7 into (7 - 5) * 0.5 = 1. An axis with a scale near 0
// yields 0, so that coordinate cannot be recovered.
Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    using transform_world_detail::InverseScale;
    Transform* father = GetParent();
    Vector3f p = father != nullptr ? father->InverseTransformPoint(point) : point;
    p = RotateVectorByQuat(Conjugate(m_LocalRotation), p - m_LocalPosition);
    if (m_ScaleKind != kNoScaleTransform)
        p = Scale(p, Vector3f(InverseScale(m_LocalScale.x), InverseScale(m_LocalScale.y), InverseScale(m_LocalScale.z)));
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f m;
    QuaternionToMatrix(m_LocalRotation, m);
    for (int r = 0; r < 3; ++r)
    {
        m.Get(r, 0) *= m_LocalScale.x;
        m.Get(r, 1) *= m_LocalScale.y;
        m.Get(r, 2) *= m_LocalScale.z;
    }
    if (Transform* father = GetParent())
        return father->GetWorldRotationAndScale() * m;
    return m;
}

Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

// Keeps only the diagonal, so shear is lost. An unrotated father scaled (2, 1, 1) over an unscaled
// child turned 45 degrees about z gives (1.5, 1.5, 1).
Vector3f Transform::GetWorldScaleLossy() const
{
    Matrix3x3f m = GetWorldScale();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

// Rotation is still in these values: an unscaled chain turned 90 degrees about z gives (0, 0, 1),
// not (1, 1, 1).
Vector3f Transform::GetWorldScaleDiagonal() const
{
    Matrix3x3f m = GetWorldRotationAndScale();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

Matrix4x4f Transform::GetLocalMatrix() const
{
    Matrix4x4f m;
    if (m_ScaleKind == kNoScaleTransform)
        m.SetTR(m_LocalPosition, m_LocalRotation);
    else
        m.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m;
}

// Although const, it fills the cache of this node and of the ancestors gathered on the way. The
// reference points into the node's cache, so its contents change when the matrix is rebuilt.
const Matrix4x4f& Transform::GetLocalToWorldMatrix() const
{
    if (m_MatrixValid)
        return m_CachedLocalToWorld;

    // The uncached part of the chain, bottom up, stopping at a valid ancestor or the root.
    const Transform* chain[transform_world_detail::kMatrixChainCapacity];
    int count = 0;
    const Transform* top = nullptr; // the ancestor whose cached matrix starts the product
    for (const Transform* node = this; node != nullptr; node = node->GetParent())
    {
        if (node != this && node->m_MatrixValid)
        {
            top = node;
            break;
        }
        // The array is full after 31 nodes. The 32nd is computed on its own and marked valid, so
        // it can serve as top like any cached ancestor.
        if (count == transform_world_detail::kMatrixChainCapacity)
        {
            // Deeper chains: the next ancestor gets its matrix from the uncached walk.
            const_cast<Transform*>(node)->ComputeLocalToWorldFromAncestors();
            top = node;
            break;
        }
        chain[count++] = node;
    }

    const Matrix4x4f* parentMatrix = top ? &top->m_CachedLocalToWorld : nullptr;
    uint8_t parentType = top ? top->m_CachedType : 0;
    // Runs from the topmost gathered node down, because each product needs its father's finished
    // matrix and type.
    for (int i = count - 1; i >= 0; --i)
    {
        const Transform* node = chain[i];
        if (parentMatrix != nullptr)
            MultiplyMatrices4x4(*parentMatrix, node->GetLocalMatrix(), node->m_CachedLocalToWorld);
        else
            node->m_CachedLocalToWorld = node->GetLocalMatrix();
        node->m_CachedType = CombineTransformType(parentType, node->m_ScaleKind);
        node->m_MatrixValid = 1;
        parentMatrix = &node->m_CachedLocalToWorld;
        parentType = node->m_CachedType;
    }
    return m_CachedLocalToWorld;
}

uint8_t Transform::GetLocalToWorldMatrixAndType(Matrix4x4f& matrix) const
{
    // The matrix call has to come first, as it brings m_CachedType up to date.
    matrix = GetLocalToWorldMatrix();
    return m_CachedType;
}

// Accumulates bottom up without an array, so depth sets no limit, but caches only this node;
// uncached ancestors it passes stay uncached.
void Transform::ComputeLocalToWorldFromAncestors()
{
    Matrix4x4f product = GetLocalMatrix();
    uint8_t type = CombineTransformType(0, m_ScaleKind);
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        Matrix4x4f next;
        // A valid cache already covers everything above it, so the walk can end here.
        if (a->m_MatrixValid)
        {
            MultiplyMatrices4x4(a->m_CachedLocalToWorld, product, next);
            product = next;
            type = CombineTransformType(a->m_CachedType, type);
            break;
        }
        MultiplyMatrices4x4(a->GetLocalMatrix(), product, next);
        product = next;
        type = CombineTransformType(type, a->m_ScaleKind);
    }
    m_CachedLocalToWorld = product;
    m_CachedType = type;
    m_MatrixValid = 1;
}

// The inverse of a product reverses its order: own inverse scale on the left, then inverse
// rotation and offset, then the father's inverse on the right. The whole chain is recomputed on
// each call.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    using transform_world_detail::InverseScale;
    Matrix4x4f m;
    m.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_ScaleKind != kNoScaleTransform)
    {
        Matrix4x4f inverseScale;
        inverseScale.SetScale(Vector3f(InverseScale(m_LocalScale.x), InverseScale(m_LocalScale.y), InverseScale(m_LocalScale.z)));
        m = inverseScale * m;
    }
    if (Transform* father = GetParent())
        m = m * father->GetWorldToLocalMatrix();
    return m;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldScaleMatrix() const
{
    Matrix4x4f localToWorld;
    uint8_t type = GetLocalToWorldMatrixAndType(localToWorld);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
        return Matrix4x4f();
    Matrix4x4f scale = GetWorldToLocalMatrixNoScale() * localToWorld;
    // The offset cancels in the product apart from rounding; clearing it leaves pure scale and
    // shear.
    scale[12] = scale[13] = scale[14] = 0.0f;
    return scale;
}

// Splits only when the chain has non-uniform scale: then matrix * scaleMatrix gives the full
// product and uniformScale is 1. Otherwise matrix keeps the scale, scaleMatrix is identity and
// uniformScale merely reports it: x scales 2 and 3 give 6.
uint8_t Transform::GetLocalToWorldSplitScale(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale) const
{
    Matrix4x4f product = GetLocalMatrix();
    float scale = m_LocalScale.x;
    uint8_t type = CombineTransformType(0, m_ScaleKind);
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        product = a->GetLocalMatrix() * product;
        scale *= a->m_LocalScale.x;
        type = CombineTransformType(type, a->m_ScaleKind);
    }

    if (type & kNonUniformScaleTransform)
    {
        scaleMatrix = GetWorldToLocalMatrixNoScale() * product;
        scaleMatrix[12] = scaleMatrix[13] = scaleMatrix[14] = 0.0f;
        matrix = GetLocalToWorldMatrixNoScale();
        uniformScale = 1.0f;
    }
    else
    {
        matrix = product;
        scaleMatrix.SetIdentity();
        uniformScale = scale;
    }
    return type;
}
