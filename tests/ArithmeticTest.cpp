// The build's floating-point arithmetic, which the model's exact
// comparisons rely on: the same results on every platform, whatever its
// instructions.

#include <gtest/gtest.h>

#include <cfloat>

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
TEST(Arithmetic, RoundsTheProductBeforeTheSum)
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
