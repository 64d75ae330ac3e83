// A tearable cloth tears where a link stretches past the tear factor times
// its rest length: one end of the link is split in two, the faces on the far
// side of it (seen along the link) taking the new particle, which shares the
// old one's mass and remembers it as its parent. The soft body is then built
// again over the new faces, keeping every particle's motion, its rest lengths
// (from the rest positions) and its anchors. One tear per step, and one
// attachment let go per step.

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "Platform/Physics3D/Bullet/BulletCloth.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
namespace
{
// The node must lie in this body's own array. The index also addresses m_RestPositions and the
// corners in m_Faces, which keep the same order.
int IndexOf(const btSoftBody& body, const btSoftBody::Node* node)
{
    return static_cast<int>(node - &body.m_nodes[0]);
}
}

bool BulletCloth::IsTearable() const
{
    return (m_Desc.flags & kClothTearable) != 0 && (m_Desc.clothMesh->getFlags() & kClothMeshTearable) != 0;
}

// Leaves both outputs untouched when it returns false. With a tear factor of 1.5 and rest lengths
// of 0.1, links now 0.16 and 0.18 long have ratios 1.6 and 1.8, so the second is chosen.
bool BulletCloth::MostStretchedLink(int& first, int& second) const
{
    btScalar worst = m_Desc.tearFactor;
    bool found = false;
    for (int i = 0; i < m_Body->m_links.size(); ++i)
    {
        const btSoftBody::Link& link = m_Body->m_links[i];
        // Bending links use a material of their own and do not tear; a link without rest length
        // has no ratio to measure.
        if (link.m_material != m_Body->m_materials[0] || link.m_rl <= SIMD_EPSILON)
            continue;
        const btScalar stretch = (link.m_n[0]->m_x - link.m_n[1]->m_x).length() / link.m_rl;
        if (stretch > worst)
        {
            worst = stretch;
            first = IndexOf(*m_Body, link.m_n[0]);
            second = IndexOf(*m_Body, link.m_n[1]);
            found = true;
        }
    }
    return found;
}

// Sorts the particle's faces by the side their centre lies on. With the particle at the origin and
// the link along +X, a face centred at x 0.33 goes to the new particle and one at -0.33 stays; a
// centre exactly level stays too.
bool BulletCloth::SplitParticle(int particle, int toward)
{
    const btVector3 origin = m_Body->m_nodes[particle].m_x;
    const btVector3 direction = m_Body->m_nodes[toward].m_x - origin;
    std::vector<size_t> farSide;
    size_t nearSide = 0;
    for (size_t f = 0; f < m_Faces.size(); ++f)
    {
        const std::array<int, 3>& face = m_Faces[f];
        if (std::find(face.begin(), face.end(), particle) == face.end())
            continue;
        const btVector3 centre =
            (m_Body->m_nodes[face[0]].m_x + m_Body->m_nodes[face[1]].m_x + m_Body->m_nodes[face[2]].m_x) / 3;
        if ((centre - origin).dot(direction) > 0)
            farSide.push_back(f);
        else
            ++nearSide;
    }
    // With all faces on one side the split would open nothing, so it fails before anything has
    // changed.
    if (farSide.empty() || nearSide == 0)
        return false;
    // The new particle's index is the present node count. Until Rebuild runs, the faces name a
    // node the body does not have yet.
    const int added = m_Body->m_nodes.size();
    for (size_t f : farSide)
        std::replace(m_Faces[f].begin(), m_Faces[f].end(), particle, added);
    // Rebuild reads the last entry here to learn which particle was split.
    m_Parents.push_back(static_cast<uint32_t>(particle));
    m_RestPositions.push_back(m_RestPositions[size_t(particle)]);
    return true;
}

bool BulletCloth::TearOnce()
{
    // With 16-bit indices the count stops at 65535, so the highest index is 65534.
    if (m_Body->m_nodes.size() >= int(m_Desc.meshData.maxVertices) ||
        ((m_Desc.meshData.flags & kMeshData16BitIndices) && m_Body->m_nodes.size() >= 0xFFFF))
        return false;
    int first = 0, second = 0;
    if (!MostStretchedLink(first, second))
        return false;
    // The far end is tried only if the first cannot split, as happens at a border where its faces
    // all lie on one side.
    if (!SplitParticle(first, second) && !SplitParticle(second, first))
        return false;
    Rebuild();
    m_Torn = true;
    return true;
}

// Takes the first overstretched link that touches a tearable anchor, in link order and not by the
// amount of stretch.
bool BulletCloth::TearAttachmentOnce()
{
    if (m_TearableAnchors.empty())
        return false;
    for (int i = 0; i < m_Body->m_links.size(); ++i)
    {
        const btSoftBody::Link& link = m_Body->m_links[i];
        if (link.m_material != m_Body->m_materials[0] || link.m_rl <= SIMD_EPSILON)
            continue;
        if ((link.m_n[0]->m_x - link.m_n[1]->m_x).length() <= m_Desc.attachmentTearFactor * link.m_rl)
            continue;
        for (btSoftBody::Node* node : link.m_n)
        {
            const int index = IndexOf(*m_Body, node);
            // The erase doubles as the test: zero means this end has no tearable anchor.
            if (m_TearableAnchors.erase(index) == 0)
                continue;
            for (int a = m_Body->m_anchors.size() - 1; a >= 0; --a)
                if (m_Body->m_anchors[a].m_node == node)
                {
                    // Removal swaps in the last anchor. Going from the back, that one has already
                    // been checked, so several anchors on one particle all go.
                    m_Body->m_anchors.swap(a, m_Body->m_anchors.size() - 1);
                    m_Body->m_anchors.pop_back();
                }
            // With the mark cleared, PushOutOfSurfaces treats the particle as free again.
            node->m_battach = 0;
            return true;
        }
    }
    return false;
}

// Expects SplitParticle to have just added one parent and one rest position. Everything needed
// from the old body is copied before the new one replaces it, since its nodes and anchors go with
// it.
void BulletCloth::Rebuild()
{
    const int oldCount = m_Body->m_nodes.size();
    const int count = static_cast<int>(m_RestPositions.size());
    const uint32_t parent = m_Parents.back();
    std::vector<btVector3> positions(static_cast<size_t>(count));
    std::vector<btScalar> masses(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const btSoftBody::Node& source = m_Body->m_nodes[i < oldCount ? i : int(parent)];
        positions[size_t(i)] = source.m_x;
        const btScalar inverse = source.m_im;
        // The split particle and its new half each keep half the mass.
        const bool halved = i >= oldCount || i == int(parent);
        // Nodes store inverse mass and the constructor takes mass. An inverse of 4 is a mass of
        // 0.25, or 0.125 for each half; an inverse of 0 stays mass 0, so both halves of a fixed
        // particle stay fixed.
        masses[size_t(i)] = inverse > 0 ? (halved ? 0.5f : 1.0f) / inverse : 0;
    }
    struct AnchorCopy
    {
        int node;
        btRigidBody* body;
        btVector3 local;
        btScalar influence;
    };
    std::vector<AnchorCopy> anchors;
    for (int i = 0; i < m_Body->m_anchors.size(); ++i)
    {
        const btSoftBody::Anchor& anchor = m_Body->m_anchors[i];
        const int node = IndexOf(*m_Body, anchor.m_node);
        anchors.push_back({node, anchor.m_body, anchor.m_local, anchor.m_influence});
        // Both halves hold on to the body, so tearing at an attached particle does not let half of
        // the cloth drop.
        if (node == int(parent))
            anchors.push_back({count - 1, anchor.m_body, anchor.m_local, anchor.m_influence});
    }
    if (m_TearableAnchors.count(int(parent)) != 0)
        m_TearableAnchors.insert(count - 1);

    std::unique_ptr<btSoftBody> body = std::make_unique<btSoftBody>(&m_WorldInfo, count, positions.data(), masses.data());
    for (int i = 0; i < count; ++i)
    {
        const btSoftBody::Node& source = m_Body->m_nodes[i < oldCount ? i : int(parent)];
        // A new body starts at rest with its previous positions equal to the present ones.
        // PushOutOfSurfaces needs the real previous position to tell which side a particle came
        // from.
        body->m_nodes[i].m_q = source.m_q;
        body->m_nodes[i].m_v = source.m_v;
    }
    body->m_cfg = m_Body->m_cfg;
    body->getCollisionShape()->setMargin(m_Body->getCollisionShape()->getMargin());
    m_Body = std::move(body);
    // The old material was freed with the old body; BuildLinks makes another if bending is on.
    m_BendingMaterial = nullptr;
    BuildLinks();
    for (const AnchorCopy& anchor : anchors)
        m_Body->appendAnchor(anchor.node, anchor.body, anchor.local, true, anchor.influence);
}

void BulletCloth::BuildLinks()
{
    std::set<std::pair<int, int>> edges;
    for (const std::array<int, 3>& face : m_Faces)
    {
        m_Body->appendFace(face[0], face[1], face[2]);
        for (int k = 0; k < 3; ++k)
        {
            std::pair<int, int> edge(face[size_t(k)], face[size_t((k + 1) % 3)]);
            if (edge.first > edge.second)
                std::swap(edge.first, edge.second);
            // Corners are sorted so that an edge met from either side is the same pair. Faces
            // (0,1,2) and (2,1,3) give five links, not six; a second link on 1-2 would make it
            // stiffer than the rest.
            if (edges.insert(edge).second)
                m_Body->appendLink(edge.first, edge.second);
        }
    }
    m_Body->m_materials[0]->m_kLST = m_Desc.stretchingStiffness;
    if (m_Desc.flags & kClothBending)
    {
        m_BendingMaterial = m_Body->appendMaterial();
        m_BendingMaterial->m_kLST = m_Desc.bendingStiffness;
        // Bullet derives these links from the ones already present, joining particles two links
        // apart, so the edges must be complete first.
        m_Body->generateBendingConstraints(2, m_BendingMaterial);
    }
    // Rest lengths come from the rest positions, not from the pose now.
    for (int i = 0; i < m_Body->m_links.size(); ++i)
    {
        // A link at 0.18 over a rest of 0.1 must still read as 1.8 after a rebuild; measured from
        // the pose it would read as 1 and the stretch would become permanent.
        btSoftBody::Link& link = m_Body->m_links[i];
        link.m_rl = (m_RestPositions[size_t(IndexOf(*m_Body, link.m_n[0]))] -
                     m_RestPositions[size_t(IndexOf(*m_Body, link.m_n[1]))])
                        .length();
    }
    m_Body->updateLinkConstants();
    m_Body->updateArea();
    // Left set, the flag makes Bullet recompute its constants at the next step and overwrite these
    // rest lengths from the pose.
    m_Body->m_bUpdateRtCst = false;
}
}
