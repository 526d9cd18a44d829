// Built with the tests' settings where the build is for the sanitizers,
// and run by controls.sh leak, which requires LeakSanitizer to fail it: the
// blocks it allocates are left with no pointer to them when the program
// ends.
#include <cstdio>

namespace {

// The allocation's address goes through a volatile pointer, so the
// compiler can neither leave the allocation out nor keep the address.
int* volatile held = nullptr;

[[gnu::noinline]] void leak()
{
    held = new int(1);
    held = nullptr;
}

} // namespace

int main()
{
    // Many blocks: LeakSanitizer takes any word that still holds an
    // address (a register, a stack slot left over) for a reference, and
    // once in a while one did, and the probe passed (measured in CI).
    constexpr int kBlocks = 64;
    for (int block = 0; block < kBlocks; ++block) {
        leak();
    }
    return std::puts("left blocks unfreed") < 0 ? 1 : 0;
}
