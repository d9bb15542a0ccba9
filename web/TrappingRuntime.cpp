// libc++'s replaceable allocation and abort functions, for the module. Built
// without exceptions, libc++'s own report a failure through stdio before
// aborting, which links printf and the stdio streams into the module; these
// trap instead, and the page reports the trap as it reports any of the
// module's failures.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    __builtin_trap();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

// Called for what would have been a length_error or similar.
void std::__libcpp_verbose_abort(const char*, ...) noexcept {
    __builtin_trap();
}
