// The architecture this build states (FLACORINE_EXPECTED_ARCH, from
// FLACORINE_EXPECTED_TARGET: tests/TargetTests.cmake) against what the
// compiler made of it. A fixed table gives what each platform preset is
// there to exercise: x87's evaluation of float in extended precision on
// i386, an unsigned char on ARM, big-endian s390x, and so on.

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#ifndef FLACORINE_EXPECTED_ARCH
#error "FLACORINE_EXPECTED_ARCH must name the architecture that this build states"
#endif

namespace {

struct Platform {
    std::string_view arch; // Debian's name for it, or win32
    int pointerBits;
    bool bigEndian;
    bool charIsSigned;
    // FLT_EVAL_METHOD: 0 evaluates each type in itself; 2 evaluates float
    // and double in long double (x87, m68k).
    int floatEvaluation;
    // How 32-bit ARM passes floats: in core registers (soft, armel) or in
    // VFP registers (hard, armhf). "-" elsewhere.
    std::string_view floatCalls;
};

// Measured with Debian 12's cross compilers, and Clang for mips64el.
constexpr std::array kPlatforms{
    Platform{"amd64", 64, false, true, 0, "-"},
    Platform{"i386", 32, false, true, 2, "-"},      // x87
    Platform{"arm64", 64, false, false, 0, "-"},    // unsigned char
    Platform{"armel", 32, false, false, 0, "soft"}, // floating point in software
    Platform{"armhf", 32, false, false, 0, "hard"},
    Platform{"mips64el", 64, false, true, 0, "-"},
    Platform{"ppc64el", 64, false, false, 0, "-"},
    Platform{"riscv64", 64, false, false, 0, "-"},
    Platform{"s390x", 64, true, false, 0, "-"}, // big-endian
    Platform{"m68k", 32, true, true, 2, "-"},   // big-endian, extended precision as x87's
    Platform{"win32", 32, false, true, 2, "-"}, // x87 too
};

Platform thisBuild()
{
    Platform built{};
    built.arch = FLACORINE_EXPECTED_ARCH;
    built.pointerBits = static_cast<int>(sizeof(void*) * CHAR_BIT);
    const std::uint16_t one = 1;
    unsigned char firstByte = 0;
    std::memcpy(&firstByte, &one, 1);
    built.bigEndian = firstByte == 0;
    built.charIsSigned = std::numeric_limits<char>::is_signed;
    built.floatEvaluation = FLT_EVAL_METHOD;
#if defined(__ARM_PCS_VFP)
    built.floatCalls = "hard";
#elif defined(__arm__)
    built.floatCalls = "soft";
#else
    built.floatCalls = "-";
#endif
    return built;
}

} // namespace

TEST(Platform, IsTheStatedArchitecture)
{
    const Platform* stated = nullptr;
    for (const Platform& platform : kPlatforms) {
        if (platform.arch == FLACORINE_EXPECTED_ARCH) {
            stated = &platform;
        }
    }
    ASSERT_NE(stated, nullptr) << "the table has no row for " << FLACORINE_EXPECTED_ARCH;

    const Platform built = thisBuild();
    EXPECT_EQ(built.pointerBits, stated->pointerBits) << "bits of a pointer";
    EXPECT_EQ(built.bigEndian, stated->bigEndian) << "big-endian";
    EXPECT_EQ(built.charIsSigned, stated->charIsSigned) << "char is signed";
    EXPECT_EQ(built.floatEvaluation, stated->floatEvaluation) << "FLT_EVAL_METHOD";
    EXPECT_EQ(built.floatCalls, stated->floatCalls) << "how floats are passed";
}

// Float arithmetic as FLT_EVAL_METHOD evaluates it: in float itself, or in
// double or long double (x87, m68k), where a product of two floats is exact.
#if FLT_EVAL_METHOD == 0
using FloatEvaluation = float;
#elif FLT_EVAL_METHOD == 1
using FloatEvaluation = double;
#elif FLT_EVAL_METHOD == 2
using FloatEvaluation = long double;
#else
#error "FLT_EVAL_METHOD is none of 0, 1 and 2"
#endif

// The build keeps a * b + c two roundings, as written: no fused
// multiply-add on the targets that have one. The operands are read through
// volatile, so the compiler cannot work the expression out itself; the
// product is exactly half an ulp past a float, so one rounding and two
// give 2^-24 and 0.
TEST(Platform, RoundsTheProductBeforeTheSum)
{
    const volatile float a = 1.0F + 0x1p-12F;
    const volatile float b = 1.0F + 0x1p-12F;
    const volatile float c = -(1.0F + 0x1p-11F);
    // One expression, as contraction takes it; the parentheses change nothing.
    const float written = (a * b) + c;

    volatile FloatEvaluation product
        = static_cast<FloatEvaluation>(a) * static_cast<FloatEvaluation>(b);
    const auto twoRoundings = static_cast<float>(product + static_cast<FloatEvaluation>(c));
    EXPECT_EQ(written, twoRoundings) << "a * b + c contracted to one rounding (-ffp-contract)";
#if FLT_EVAL_METHOD == 0
    EXPECT_EQ(twoRoundings, 0.0F) << "the product rounded in float";
#endif
}
