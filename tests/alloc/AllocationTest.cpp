// The engine owns all its memory statically: no command, start-up included,
// may allocate. The test counts every operator new, and on glibc every malloc
// as well (when no sanitizer owns malloc), while long key sequences run.
#include "KeyTokens.h"
#include "PostedCommands.h"
#include "Transcript.h"
#include "kalvo/CalcState.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

struct Counters {
    std::size_t news;
    std::size_t mallocs;
};
Counters counted{};

void* CountedNew(std::size_t size) {
    ++counted.news;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* CountedAlignedNew(std::size_t size, std::align_val_t alignment) {
    ++counted.news;
    const auto align = static_cast<std::size_t>(alignment);
    if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return CountedNew(size);
}
void* operator new[](std::size_t size) {
    return CountedNew(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++counted.news;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++counted.news;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define KALVO_SANITIZER_OWNS_MALLOC
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KALVO_SANITIZER_OWNS_MALLOC
#endif

// glibc lets a program interpose malloc for every caller, the C and C++
// libraries included; these forward to glibc's own allocator.
#if defined(__GLIBC__) && !defined(KALVO_SANITIZER_OWNS_MALLOC)
#define KALVO_COUNTS_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* malloc(std::size_t size) {
    ++counted.mallocs;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++counted.mallocs;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++counted.mallocs;
    return __libc_realloc(block, size);
}
}
#endif

namespace {

HostWindow const kWindow = nullptr;

// What a window keeps, in fixed storage; posted commands wait in the host
// kit's queue, which is fixed too.
char fields[kFieldCount][kTextSize];

// Codes that are no command: below the first, between the primary and the
// shifted ones, a field's change notification, the last a command message holds.
constexpr int kNoCommands[] = {0, kFirstPrimaryCode - 1, kLastPrimaryCode + 15, ID_FIELD_X, 0xFFFF};

// The codes of `keys`, then every code of kNoCommands.
std::vector<int> Codes(const std::string& keys) {
    const ParsedKeys parsed = ParseKeys(SplitTokens(keys, false));
    EXPECT_TRUE(parsed.ok()) << "bad key '" << parsed.badToken << "' in: " << keys;
    std::vector<int> codes;
    for (const KeyPress& press : parsed.presses)
        codes.push_back(press.code);
    codes.insert(codes.end(), std::begin(kNoCommands), std::end(kNoCommands));
    return codes;
}

// Runs start-up and then `codes`, and returns what was allocated meanwhile.
Counters CountWhileRunning(const std::vector<int>& codes) {
    const Counters before = counted;
    StartCalculator(kWindow);
    for (const int code : codes)
        PressCommand(kWindow, code);
    return {counted.news - before.news, counted.mallocs - before.mallocs};
}

// Every path that formats, reads or converts numbers, in every base and format.
const char* const kKeySequences[] = {
    "1 . 5 exp 3 chs enter 12345678901234567890123456789012 <- <- . . + 1 exp exp 5 enter",
    "9999999999999999 enter * enter * enter * enter * chs 1 exp 300 * * 0 1/x",
    "2 70 y^x fix 0 2.7 fix 9 0.125 eng 0 12 eng 9 0.00001 chs fix 4 1 exp 308 chs * *",
    "hex FFFFFFFF enter 80000000 123456789 1F chs + oct 37777777777 8 9 7 . exp dec",
    "1 exp 5 hex enter oct 1 0 1/x dec 0 1/x 1/x chs hex enter oct enter dec",
    "30 sin cos tan asin acos atan rad 1 sin grad 2 atan deg 3 4 r->p p->r d->r r->d",
    "1 chs sqrt 0 log 0 ln 2 10^x e^x 170 fact 171 fact 0.5 fact 5 enter 3 cmb 7 enter 2 mod",
    "5 sto 3 rcl 3 + sto 9 rcl 9 oct sto 8 7 rcl 7 dec sto + rcl exit sto alt alt",
    "12 alt sqrt alt alt sqrt alt enter fix alt alt 1 hex alt A B C D E F rcl A alt exit",
    "pi e lastx x<>y x<>z x<>t down up clst 1 2 <- <- <- enter clst",
};

TEST(Allocation, NoKeyAllocates) {
    for (const char* keys : kKeySequences) {
        const std::vector<int> codes = Codes(keys);
        const Counters allocated = CountWhileRunning(codes);
        EXPECT_EQ(allocated.news, 0u) << "operator new during: " << keys;
        EXPECT_EQ(allocated.mallocs, 0u) << "malloc during: " << keys;
    }
}

// A long mixed sequence: every command and a few codes that are none, drawn
// from a fixed pseudo-random stream, with digits weighted as a user types them.
TEST(Allocation, NoKeyAllocatesInALongMixedSequence) {
    std::vector<int> pool;
    for (const Command& command : AllCommands())
        pool.insert(pool.end(), IsDigitKey(command) ? 5 : 1, command.code);
    for (const int other :
         {0, kFirstPrimaryCode - 1, kLastPrimaryCode + 1, kFirstPrimaryCode + kShiftOffset - 1,
          kLastPrimaryCode + kShiftOffset + 1, ID_FIELD_X, ID_FIELD_BASE, 0xFFFF})
        pool.push_back(other);

    std::vector<int> codes;
    std::uint32_t state = 20240607;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        codes.push_back(pool[(state >> 8) % pool.size()]);
    }
    const Counters allocated = CountWhileRunning(codes);
    EXPECT_EQ(allocated.news, 0u);
    EXPECT_EQ(allocated.mallocs, 0u);
}

// The counters see allocations, so a zero above means none happened.
TEST(Allocation, CountersSeeAllocations) {
    static void* volatile block;
    const Counters before = counted;
    block = ::operator new(64);
    ::operator delete(block);
    EXPECT_EQ(counted.news, before.news + 1);
#ifdef KALVO_COUNTS_MALLOC
    block = std::malloc(64);
    std::free(block);
    EXPECT_GT(counted.mallocs, before.mallocs);
#endif
}

} // namespace

void HostSetFieldText(HostWindow, int field, const char* text) {
    if (field < ID_FIELD_X || field > ID_FIELD_BASE) return;
    std::strncpy(fields[field - ID_FIELD_X], text, kTextSize - 1);
}
void HostShowWarning(HostWindow, const char*) {}
void HostBeep(HostWindow, unsigned, unsigned) {}
void HostOpenAbout(HostWindow) {}
void HostCloseWindow(HostWindow) {
    DropPostedCommands();
}
