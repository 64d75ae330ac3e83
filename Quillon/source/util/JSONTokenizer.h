#pragma once
// The JSON parser's first pass: one working copy of the text, decoded in place,
// and a tree of token nodes carved from a block allocator. Iterative: open
// containers are tracked through parent links. Private to the parser.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Quillon/source/util/JSON.h"

namespace util {

struct JSON::Token
{
    enum Kind : int32_t
    {
        Null = 0,
        Object = 1,
        Array = 2,
        String = 3,
        Integer = 4,
        Float = 5,
        Bool = 6,
    };

    Token* parent;
    Token* next;
    Token* firstChild;
    Token* lastChild;
    const char* key;  // a decoded string in the working copy, or null
    union
    {
        const char* text;
        int64_t integer;  // also 0 or 1 for a Bool
        double number;
    } value;
    int32_t kind;
};

// A chain of blocks, newest first; everything is freed together.
class TokenAllocator
{
public:
    static const size_t DefaultBlockSize = 0x20000;

    explicit TokenAllocator(size_t blockSize = DefaultBlockSize);
    ~TokenAllocator();
    TokenAllocator(const TokenAllocator&) = delete;
    TokenAllocator& operator=(const TokenAllocator&) = delete;

    void* allocate(size_t size);

private:
    struct BlockHeader
    {
        size_t capacity;  // bytes, header included
        size_t used;      // bytes, header included
        void* self;
        BlockHeader* next;
    };
    static_assert(sizeof(BlockHeader) == 32, "the header is 32 bytes");

    BlockHeader* m_head;
    size_t m_blockSize;
};

class JSONTokenizer
{
public:
    struct Error
    {
        std::string reason;
        int32_t line = 0;
        std::string excerpt;  // up to 80 characters, stopping before a line feed
    };

    explicit JSONTokenizer(const std::string& text);

    // The root token, or null with getError() set.
    const JSON::Token* run();
    const Error& getError() const { return m_error; }

private:
    using Token = JSON::Token;

    bool readToken(char*& p);
    bool readString(char*& p, const char*& decoded);
    bool readNumber(char*& p);
    bool readLiteral(char*& p);
    Token* newToken(int32_t kind);
    void appendToOpen(Token* token);
    bool fail(const char* reason, const char* position);

    const std::string& m_text;
    std::vector<char> m_copy;  // the text and its terminating zero
    TokenAllocator m_allocator;
    Token* m_root = nullptr;
    Token* m_open = nullptr;
    const char* m_pendingKey = nullptr;
    int m_depth = 0;
    Error m_error;
};

}
