/*
 * Searches a transform hierarchy for the transform that best fits as the root of a skeleton. The
 * start and everything below it are candidates, listed in pre-order and scored in turn until no
 * later one can win. With a transform hierarchy the score counts skeleton nodes found by path;
 * without one it counts direct children with a listed name.
 */
#include "Runtime/Animator/AvatarRoot.h"

#include <vector>

#include "Runtime/Animator/Stridon/PathHash.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
void CollectPreOrder(Transform& transform, std::vector<Transform*>& out)
{
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectPreOrder(*child, out);
}

const char* NameOf(const Transform& transform)
{
    const GameObject* object = transform.GetGameObjectPtr();
    return object != nullptr ? object->GetName() : "";
}

// The skeleton nodes matched below a transform standing for `node`: each child node is looked
// for among the transform's children, from the child the matches so far point at, wrapping.
int CountPathMatches(Transform& transform, int32_t node, uint32_t state, const stridon::Skeleton& skeleton,
                     const std::vector<std::vector<uint32_t>>& children)
{
    int matches = 0;
    int matchedHere = 0;
    const int childCount = transform.GetChildCount();
    // Entries are shifted by one, so the children of node 0 are in entry 1.
    for (uint32_t j : children[static_cast<size_t>(node + 1)])
    {
        for (int k = 0; k < childCount; ++k)
        {
            // With 4 children and 2 matches so far the order tried is 2, 3, 0, 1: where transforms
            // and nodes are in the same order, the first try hits.
            Transform* child = transform.GetChild((matchedHere + k) % childCount);
            if (child == nullptr)
                continue;
            // The parent's hash state is extended by the child's name, so no path string is built.
            // The candidate's own name never enters the path.
            const uint32_t childState = stridon::AppendPathHash(state, NameOf(*child));
            if (stridon::PathIDFromState(childState) != skeleton.IDAt(j))
                continue;
            ++matchedHere;
            matches += 1 + CountPathMatches(*child, static_cast<int32_t>(j), childState, skeleton, children);
            break;
        }
    }
    return matches;
}

int CountNamedChildren(Transform& transform, const uint32_t* nameIDs, uint32_t nameCount)
{
    int matches = 0;
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
        {
            // Hashes the bare name, not a path, and looks at direct children only. An ID listed
            // twice counts twice.
            const uint32_t id = CRC32(NameOf(*child));
            for (uint32_t n = 0; n < nameCount; ++n)
                matches += nameIDs[n] == id ? 1 : 0;
        }
    return matches;
}
}  // namespace

Transform* FindAvatarRoot(const stridon::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameCount,
                          Transform& start, bool hasTransformHierarchy)
{
    std::vector<Transform*> candidates;
    candidates.reserve(2 * static_cast<size_t>(skeleton.m_NodeCount));
    CollectPreOrder(start, candidates);
    // The child nodes of each node, entry 0 for the nodes without parent.
    std::vector<std::vector<uint32_t>> children(static_cast<size_t>(skeleton.m_NodeCount) + 1);
    for (uint32_t i = 1; i < skeleton.m_NodeCount; ++i)
    {
        const int32_t parent = skeleton.NodeAt(i).m_ParentId;
        // A parent must come before its child. Node numbers thus rise with each level, which
        // guarantees that the recursion in CountPathMatches ends; nodes breaking the rule are left
        // out.
        if (parent >= -1 && parent < static_cast<int32_t>(i))
            children[static_cast<size_t>(parent + 1)].push_back(i);
    }
    Transform* best = nullptr;
    int bestScore = 0;
    // With 10 candidates, a score of 9 at i = 0 meets 9 >= 10 - 0 - 1 and ends the search.
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const int score = hasTransformHierarchy
                              ? (skeleton.m_NodeCount > 0
                                     ? CountPathMatches(*candidates[i], 0, stridon::kRootPathState, skeleton, children)
                                     : 0)
                              : CountNamedChildren(*candidates[i], nameIDs, nameCount);
        // Strictly greater, so the earliest candidate in pre-order wins a tie, and a score of 0
        // never wins: with no match at all the result is null.
        if (score > bestScore)
        {
            bestScore = score;
            best = candidates[i];
        }
        // No later transform has more descendants left to match.
        if (bestScore > 0 && static_cast<size_t>(bestScore) >= candidates.size() - i - 1)
            break;
    }
    return best;
}
