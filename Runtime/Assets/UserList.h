#pragma once
// Two-way links between an asset and the objects that use it, so the asset can
// tell its users that it changed: animation clips, avatars and animator
// controllers hold a UserList; animators and override controllers hold a
// UserListNode per asset they use, and controllers and clips link their lists
// to each other.
//
// Every link is a record in the list's array; the far side remembers where, so
// removal is a swap with the last record and one repaired back reference. Both
// sides unlink when their owner goes.

#include <cstddef>
#include <cstdint>
#include <vector>

class Object;
class UserList;
struct ComponentMessage;

// What both sides start with: the object to notify.
class UserListMember
{
public:
    explicit UserListMember(Object* owner) : m_Owner(owner) {}
    Object* GetOwner() const { return m_Owner; }

protected:
    ~UserListMember() = default;

private:
    Object* m_Owner;
};

class UserListNode : public UserListMember
{
public:
    explicit UserListNode(Object* owner) : UserListMember(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Unlinks from the list it is in.
    void Clear();
    bool IsLinked() const { return m_List != nullptr; }
    UserList* GetList() const { return m_List; }
    // Position of its record in the list; -1 when unlinked.
    int32_t GetIndex() const { return m_Index; }

private:
    friend class UserList;
    UserList* m_List = nullptr;
    int32_t m_Index = -1;
};

class UserList : public UserListMember
{
public:
    // A record leads to a node (index -1) or to another list (index of the
    // matching record there).
    struct Link
    {
        UserListMember* target;
        int32_t index;
    };

    explicit UserList(Object* owner) : UserListMember(owner) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Moves the node here from whatever list it was in.
    void AddUser(UserListNode& node);
    // Links two lists both ways; a list is not linked to itself.
    void AddMutualUser(UserList& other);
    // Swap-removes record i and repairs the back reference of the record moved.
    void RemoveIndex(int32_t index);
    // Unlinks every node and every linked list, then frees the array.
    void Clear();

    // Delivers the message to the owner of every link, last link first. A
    // receiver may unlink itself, or users already told: the walk goes on from
    // the list's new end without skipping or repeating a remaining link. (When a
    // user not yet told is unlinked, the last link, already told, moves into its
    // place and is told again.)
    void SendMessage(const ComponentMessage& message);

    int32_t GetSize() const { return static_cast<int32_t>(m_Links.size()); }
    const Link& GetLink(int32_t index) const { return m_Links[static_cast<size_t>(index)]; }

private:
    std::vector<Link> m_Links;
};
