/*
 * Resolves characters to an uncounted table string or a counted heap block, and keeps the heap
 * count right as names are copied and dropped. Set, SetEmpty and Assign first call Release, which
 * zeroes the word before it touches the count, so the old reference is given up once. Count and
 * label share one 32-bit header, so a single atomic step both changes the count and yields the
 * label.
 */
#include "Runtime/Core/SharedNameString.h"

#include <atomic>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/SharedNameTable.h"

namespace sharednamestring_detail
{
constexpr uint32_t kCountMask = 0xFFFF;
constexpr int kLabelShift = 16;
constexpr size_t kHeaderSize = 4;

uint32_t* HeaderOf(uintptr_t word)
{
    return reinterpret_cast<uint32_t*>((word & ~uintptr_t(1)) - kHeaderSize);
}

std::atomic_ref<uint32_t> AtomicHeader(uintptr_t word)
{
    return std::atomic_ref<uint32_t>(*HeaderOf(word));
}

uintptr_t NewHeapString(const char* characters, size_t length, MemoryLabel label)
{
    // Alignment 16 plus the 4-byte header puts the characters at an even address, which leaves bit
    // 0 free for the heap tag.
    char* block = static_cast<char*>(AllocateWithLabel(length + kHeaderSize + 1, 16, label));
    // The count starts at 1; label 5, for example, gives 0x00050001.
    uint32_t header = 1u | (static_cast<uint32_t>(label) << kLabelShift);
    std::memcpy(block, &header, sizeof header);
    std::memcpy(block + kHeaderSize, characters, length);
    block[kHeaderSize + length] = '\0';
    return reinterpret_cast<uintptr_t>(block + kHeaderSize) | 1;
}
}  // namespace sharednamestring_detail

using namespace sharednamestring_detail;

void SharedNameString::Set(const char* characters, MemoryLabel label)
{
    Release();
    if (characters == nullptr)
        characters = "";
    if (SharedNameTable* table = GetSharedNameTable())
    {
        if (const char* shared = table->Find(characters))
        {
            m_Word = reinterpret_cast<uintptr_t>(shared);
            return;
        }
    }
    m_Word = NewHeapString(characters, std::strlen(characters), label);
}

void SharedNameString::Assign(const SharedNameString& other)
{
    Release();
    uintptr_t word = other.m_Word;
    if ((word & 1) == 0)
    {
        m_Word = word;
        return;
    }
    // A full count would carry into the label bits: such a name gets a copy of its own.
    std::atomic_ref<uint32_t> header = AtomicHeader(word);
    uint32_t current = header.load();
    while ((current & kCountMask) < kMaxReferences)
    {
        // A failed exchange reloads current, so the loop tests the limit again before it retries.
        if (header.compare_exchange_weak(current, current + 1))
        {
            m_Word = word;
            return;
        }
    }
    const char* characters = other.c_str();
    m_Word = NewHeapString(characters, std::strlen(characters), static_cast<MemoryLabel>(current >> kLabelShift));
}

void SharedNameString::Release()
{
    uintptr_t word = m_Word;
    m_Word = 0;
    if ((word & 1) == 0)
        return;
    uint32_t remaining = AtomicHeader(word).fetch_sub(1) - 1;
    // The subtraction takes 1 from a count of at least 1, so it never borrows from the label bits
    // above.
    if ((remaining & kCountMask) == 0)
        FreeWithLabel(HeaderOf(word), static_cast<MemoryLabel>(remaining >> kLabelShift));
}

void SharedNameString::SetEmpty()
{
    Release();
    // Without a table the word stays 0, which c_str also reads as "".
    if (SharedNameTable* table = GetSharedNameTable())
        m_Word = reinterpret_cast<uintptr_t>(table->GetEntry(0));
}

uint32_t SharedNameString::GetReferenceCount() const
{
    return IsHeapString() ? (*HeaderOf(m_Word) & kCountMask) : 0;
}

MemoryLabel SharedNameString::GetHeapLabel() const
{
    return IsHeapString() ? static_cast<MemoryLabel>(*HeaderOf(m_Word) >> kLabelShift) : 0;
}
