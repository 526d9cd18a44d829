// The build's floating-point arithmetic, which the model's exact
// comparisons rely on: the same results on every platform, whatever its
// instructions.

#include <gtest/gtest.h>

#include <cfloat>

// The build keeps a * b + c two roundings, as written: no fused
// multiply-add on the targets that have one. The operands are read through
// volatile, so the compiler cannot work the expression out itself; the
// product is exactly half an ulp past a float, so one rounding gives
// 2^-24 and two give 0.
TEST(Arithmetic, RoundsTheProductBeforeTheSum)
{
    const volatile float a = 1.0F + 0x1p-12F;
    const volatile float b = 1.0F + 0x1p-12F;
    const volatile float c = -(1.0F + 0x1p-11F);
    // One expression, as contraction takes it; the parentheses change nothing.
    const float written = (a * b) + c;
#if FLT_EVAL_METHOD == 0
    EXPECT_EQ(written, 0.0F) << "a * b + c contracted to one rounding (-ffp-contract)";
#else
    // Evaluated in double or long double (x87, m68k), the product is exact,
    // fused or not, and C++ lets the compiler round it to float before the
    // sum or keep it (GCC's -fexcess-precision=fast): either result is
    // sound, and nothing else.
    EXPECT_TRUE(written == 0.0F || written == 0x1p-24F) << "a * b + c gave " << written;
#endif
}
