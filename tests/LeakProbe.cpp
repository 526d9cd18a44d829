// Built with the tests' settings where the build is for the sanitizers,
// and run by controls.sh leak, which requires LeakSanitizer to fail it: the
// block it allocates is left with no pointer to it when the program ends.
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
    leak();
    return std::puts("left a block unfreed") < 0 ? 1 : 0;
}
