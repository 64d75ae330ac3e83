#pragma once
// ClientCallbacks: the script handlers of calls into the cloud client that have not answered yet.
// The client's callbacks carry only a number and find their handlers here when the client's tick
// runs them on the main thread, so no script object is touched on a thread of the client. Once
// the proxy that owns the book is gone, late answers find nothing and are dropped.
#include <cstdint>
#include <map>
#include <memory>

namespace Game
{
template <class Handlers>
class ClientCallbacks
{
public:
    using Book = std::map<int32_t, Handlers>;

    struct Ticket
    {
        std::weak_ptr<Book> book;
        int32_t id = 0;

        // The handlers, left in the book (a merge may be asked before the answer comes).
        Handlers* Find() const
        {
            std::shared_ptr<Book> open = book.lock();
            if (!open)
                return nullptr;
            auto it = open->find(id);
            return it == open->end() ? nullptr : &it->second;
        }
        // The handlers, taken out of the book; false when the call was already answered or dropped.
        bool Take(Handlers& out) const
        {
            std::shared_ptr<Book> open = book.lock();
            if (!open)
                return false;
            auto it = open->find(id);
            if (it == open->end())
                return false;
            out = std::move(it->second);
            open->erase(it);
            return true;
        }
    };

    Ticket Add(Handlers handlers)
    {
        const int32_t id = ++m_Next;
        m_Book->emplace(id, std::move(handlers));
        return Ticket{m_Book, id};
    }
    size_t PendingCount() const { return m_Book->size(); }

private:
    std::shared_ptr<Book> m_Book = std::make_shared<Book>();
    int32_t m_Next = 0;
};
}  // namespace Game
