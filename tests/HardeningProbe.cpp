// Built with the program's settings (flacorine_settings) and never run:
// the hardening checks read in it what the program's own code need not
// show, whatever its main looks like. Its frame holds a buffer that a call
// outside this file fills, so the stack protector must guard it.
#include <array>
#include <cstdio>

int main()
{
    std::array<char, 64> line{};
    if (std::fgets(line.data(), static_cast<int>(line.size()), stdin) == nullptr) {
        return 1;
    }
    return std::fputs(line.data(), stdout) < 0 ? 1 : 0;
}
