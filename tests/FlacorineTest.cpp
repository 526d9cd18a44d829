/*
 * Checks the functions that initialise, fill, empty, open, close, read and display a Flacorine
 * record. Most tests write a state directly with bouteille(), call one or two functions, then
 * compare the whole record through memeEtat(), so a change to a field that should stay untouched
 * shows too. The fill and empty tests concentrate on exact limits, where float rounding could
 * change the decision. The display test also records when standard output is flushed.
 */
#include "Flacorine.h"
#include "BouteilleTesting.h"
#include "StdoutRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// --- The record --------------------------------------------------------------

// Its layout is part of what it promises: two single-precision IEEE floats
// and a one-byte flag, in that order. Checked when the tests compile, so
// that a build without developer mode's warnings stops too.
static_assert(std::is_same_v<decltype(Flacorine::volumeMax), float>, "volumeMax is a float");
static_assert(std::is_same_v<decltype(Flacorine::volumeContenu), float>,
              "volumeContenu is a float");
static_assert(std::is_same_v<decltype(Flacorine::ouverte), bool>, "ouverte is a bool");
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) * CHAR_BIT == 32,
              "float is IEEE 754 binary32");
static_assert(sizeof(bool) == 1, "bool takes one byte");
// offsetof is only guaranteed to work on standard-layout types, so this condition comes before the
// offsets are used.
static_assert(std::is_standard_layout_v<Flacorine>, "the offsets below are defined");
// The offsets count bytes: two 4-byte floats put the flag at 8. The total size is not asserted, so
// padding after the flag is allowed.
static_assert(offsetof(Flacorine, volumeMax) == 0 && offsetof(Flacorine, volumeContenu) == 4
                  && offsetof(Flacorine, ouverte) == 8,
              "the fields in their order, nothing between them");

// --- initialiserFlacorine ---------------------------------------------------

struct InitCase {
    const char* name;
    float volumeMax;
    // The capacity after the call; in the table it differs from the input only for negative values
    // and not-a-number, which give 1.
    float expectedMax;
};

class InitialiserFlacorineTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitialiserFlacorineTest, SetsCapacityAndLeavesUsedBottleEmptyAndClosed)
{
    const InitCase& param = GetParam();
    // Capacity 7, content 4 and the open flag all differ from what every case expects, so a field
    // that initialiserFlacorine() forgot to write would show.
    Flacorine flacorine = bouteille(7.0F, 4.0F, true);

    initialiserFlacorine(flacorine, param.volumeMax);

    EXPECT_TRUE(memeEtat(flacorine, bouteille(param.expectedMax, 0.0F, false)));
}

// Negative zero is not below zero, so it is kept with its sign. Not-a-number makes every ordered
// comparison false, so a plain "less than zero" check would let it through; a condition such as
// !(volumeMax >= 0) gives the expected result for every row.
INSTANTIATE_TEST_SUITE_P(
    Capacities, InitialiserFlacorineTest,
    ::testing::Values(InitCase{"Three", 3.0F, 3.0F}, InitCase{"Zero", 0.0F, 0.0F},
                      InitCase{"NegativeZeroKept", -0.0F, -0.0F}, InitCase{"Infinity", kInf, kInf},
                      InitCase{"NegativeBecomesOne", -0.5F, 1.0F},
                      InitCase{"SmallestNegativeBecomesOne", -kTiny, 1.0F},
                      InitCase{"MinusInfinityBecomesOne", -kInf, 1.0F},
                      InitCase{"NotANumberBecomesOne", kNaN, 1.0F}),
    [](const ::testing::TestParamInfo<InitCase>& test) { return std::string(test.param.name); });

// --- remplirBouteille and viderBouteille -------------------------------------

TEST(FillAndEmpty, ClosedBottleRefusesEveryAmountAndStaysUnchanged)
{
    const Flacorine avant = bouteille(3.0F, 1.0F, false);
    // With the bottle open, 0, 0.5, 1 and 2 could all be added and 0, 0.5 and 1 taken out, so for
    // these amounts only the closed flag can cause the refusal.
    for (const float quantite : {0.0F, 0.5F, 1.0F, 2.0F, -1.0F, kNaN}) {
        Flacorine flacorine = avant;
        EXPECT_FALSE(remplirBouteille(flacorine, quantite)) << quantite;
        EXPECT_FALSE(viderBouteille(flacorine, quantite)) << quantite;
        EXPECT_TRUE(memeEtat(flacorine, avant)) << quantite;
    }
}

TEST(FillAndEmpty, RefuseInvalidAmountsAndStayUnchanged)
{
    // Infinite bottles too: there an infinite amount fits, and only the
    // check that it is finite refuses it.
    for (const Flacorine avant :
         {bouteille(3.0F, 1.0F, true), bouteille(kInf, 0.0F, true), bouteille(kInf, kInf, true)}) {
        // The limits alone would not stop a negative amount: with content 1 and capacity 3, 1 + -1
        // <= 3 and -1 <= 1 both hold, and a fill would then take liquid out.
        for (const float quantite : {-1.0F, -kTiny, -kInf, kNaN, kInf}) {
            // Attaches the amount and the bottle to any failure in this scope, which the three
            // expectations below would not show by themselves.
            SCOPED_TRACE(::testing::Message() << quantite << " and {" << avant.volumeMax << ", "
                                              << avant.volumeContenu << "}");
            Flacorine flacorine = avant;
            EXPECT_FALSE(remplirBouteille(flacorine, quantite));
            EXPECT_FALSE(viderBouteille(flacorine, quantite));
            EXPECT_TRUE(memeEtat(flacorine, avant));
        }
    }
}

TEST(FillAndEmpty, AcceptZeroAndNegativeZeroWithoutChange)
{
    const Flacorine avant = bouteille(3.0F, 1.0F, true);
    // Negative zero has its sign bit set but equals zero, so a check on the sign bit alone would
    // wrongly refuse it.
    for (const float quantite : {0.0F, -0.0F}) {
        Flacorine flacorine = avant;
        EXPECT_TRUE(remplirBouteille(flacorine, quantite)) << quantite;
        EXPECT_TRUE(viderBouteille(flacorine, quantite)) << quantite;
        EXPECT_TRUE(memeEtat(flacorine, avant)) << quantite;
    }
}

// A comparison with not-a-number is false, so the code must accept when "fits" is true, not refuse
// when "too much" is true. The second form would let these calls through. The comparisons of
// states here also need memeEtat() to match a not-a-number with its own copy, which == does not.
TEST(FillAndEmpty, LimitThatIsNotANumberRefusesEveryAmount)
{
    for (const Flacorine avant : {bouteille(kNaN, 0.0F, true), bouteille(3.0F, kNaN, true)}) {
        Flacorine flacorine = avant;
        EXPECT_FALSE(remplirBouteille(flacorine, 0.0F));
        EXPECT_FALSE(remplirBouteille(flacorine, 1.0F));
        EXPECT_TRUE(memeEtat(flacorine, avant));
    }
    // Emptying is limited by the content, not the capacity, so only the state with a not-a-number
    // content is tried.
    Flacorine flacorine = bouteille(3.0F, kNaN, true);
    EXPECT_FALSE(viderBouteille(flacorine, 0.0F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, kNaN, true)));
}

TEST(RemplirBouteille, AcceptsExactlyTheFreeSpaceThenNothingMore)
{
    Flacorine flacorine = bouteille(3.0F, 0.0F, true);

    // The limit is inclusive: 0 + 3 equals the capacity and is accepted.
    EXPECT_TRUE(remplirBouteille(flacorine, 3.0F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 3.0F, true)));

    // In float, 3 + kTiny rounds back to 3, so comparing the rounded sum with the capacity would
    // accept this amount.
    EXPECT_FALSE(remplirBouteille(flacorine, kTiny));
    EXPECT_FALSE(remplirBouteille(flacorine, 1.0F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 3.0F, true)));
}

TEST(RemplirBouteille, RefusesTheNextFloatAboveTheFreeSpace)
{
    Flacorine flacorine = bouteille(3.0F, 1.0F, true);
    // The free space is 3 - 1 = 2, and the next float is 2 + 2^-22, the smallest amount that must
    // be refused.
    EXPECT_FALSE(remplirBouteille(flacorine, std::nextafter(2.0F, kInf)));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 1.0F, true)));
}

TEST(RemplirBouteille, FreeSpaceRoundedUpInSinglePrecisionDoesNotOverfill)
{
    // For this pair, capacite - contenu computed in float rounds up, and
    // contenu plus that amount rounds to the float just above capacite. The
    // amount is more than the exact free space, so it is refused.
    const float capacite = 0x1.b2c412p+0F;
    const float contenu = 0x1.2f533ep-1F;
    const float espaceLibreArrondi = 0x1.1b1a74p+0F;
    // Confirms the premise in double, which holds this difference exactly. In hexadecimal,
    // 1.b2c412 - 0.97a99f = 1.1b1a73, halfway between two floats, and the tie goes up to 1.1b1a74.
    // Adding that to the content gives 1.b2c413, again a tie, which rounds to 1.b2c414, above the
    // capacity.
    ASSERT_GT(static_cast<double>(espaceLibreArrondi),
              static_cast<double>(capacite) - static_cast<double>(contenu));

    Flacorine flacorine = bouteille(capacite, contenu, true);
    EXPECT_FALSE(remplirBouteille(flacorine, espaceLibreArrondi));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(capacite, contenu, true)));
}

TEST(RemplirBouteille, ComparesWithTheExactFreeSpace)
{
    // Here capacity minus content is not exact even in double, so only an
    // exact comparison decides right, and the same on every platform. The
    // negative states are reachable only by writing the fields directly.
    const float sousTrois = std::nextafter(3.0F, 0.0F);
    // The steps just below these values are 2^-22 for 3 and 2^-24 for 1, so the results are 3 -
    // 2^-22 and 1 - 2^-24.
    const float sousUn = std::nextafter(1.0F, 0.0F);
    struct Cas {
        float capacite;
        float contenu;
        float quantite;
        // The expected decision: true exactly when contenu + quantite <= capacite without any
        // rounding, and false when a value is not a number.
        bool accepte;
    };
    // In the first pair, 3 + 1e-20 exceeds 3, but 3 - 2^-22 leaves far more room than 1e-20. With
    // content 1.5 * 2^-24 and capacity 1, adding 1 - 2^-24 gives 1 + 2^-25, which is too much. A
    // content already above its capacity, as in {-3, -1e-20}, refuses even zero.
    for (const Cas& cas : {Cas{3.0F, 1e-20F, 3.0F, false}, Cas{3.0F, 1e-20F, sousTrois, true},
                           Cas{3.0F, -1e-20F, 3.0F, true}, Cas{3.0F, -1e-20F, 1.0F, true},
                           Cas{1e-20F, -3.0F, 3.0F, true}, Cas{1e-20F, -3.0F, 1.0F, true},
                           Cas{-1e-20F, -3.0F, 3.0F, false}, Cas{-1e-20F, -3.0F, sousTrois, true},
                           Cas{-1e-20F, -3.0F, 4.0F, false}, Cas{-3.0F, -1e-20F, 0.0F, false},
                           Cas{kNaN, -3.0F, 1.0F, false}, Cas{0.0F, -2.0F, 2.0F, true},
                           // Exponents far apart. At 24 the content exceeds the step
                           // between floats below the capacity, so the shortcut for wide
                           // gaps would be wrong. From 53 on the free space lies within
                           // half a step of double below a float (from 64, of x87's 64
                           // bits), so computing it would round it up to that float, ties
                           // to even included, and accept it.
                           Cas{1.0F, 0x1.8p-24F, sousUn, false}, Cas{1.5F, 0x1p-53F, 1.5F, false},
                           Cas{1.0F, 0x1p-54F, 1.0F, false}, Cas{1.0F, 0x1p-55F, 1.0F, false},
                           Cas{1.0F, 0x1p-60F, 1.0F, false}, Cas{1.0F, 0x1p-60F, sousUn, true},
                           Cas{-0x1p-60F, -1.0F, 1.0F, false}, Cas{-0x1p-60F, -1.0F, sousUn, true},
                           Cas{1.5F, 0x1p-64F, 1.5F, false}, Cas{1.0F, 0x1p-65F, 1.0F, false}}) {
        const Flacorine avant = bouteille(cas.capacite, cas.contenu, true);
        Flacorine flacorine = avant;
        EXPECT_EQ(remplirBouteille(flacorine, cas.quantite), cas.accepte)
            << cas.quantite << " into {" << cas.capacite << ", " << cas.contenu << "}";
        // For an accepted call only the decision is checked here, since the new content may be a
        // rounded sum, as with 1e-20 plus the float below 3.
        if (!cas.accepte) {
            EXPECT_TRUE(memeEtat(flacorine, avant));
        }
    }
}

TEST(RemplirBouteille, ZeroCapacityAcceptsOnlyZero)
{
    Flacorine flacorine = bouteille(0.0F, 0.0F, true);
    EXPECT_FALSE(remplirBouteille(flacorine, kTiny));
    EXPECT_TRUE(remplirBouteille(flacorine, 0.0F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(0.0F, 0.0F, true)));
}

TEST(ViderBouteille, EmptiesStepByStepDownToExactlyZero)
{
    Flacorine flacorine = bouteille(3.0F, 2.0F, true);

    // 2.5 is within the capacity of 3 but above the content of 2, and the content is what limits
    // emptying.
    EXPECT_FALSE(viderBouteille(flacorine, 2.5F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 2.0F, true)));

    // 2 - 1.5 = 0.5 and then 0.5 - 0.5 = 0 are exact in float, so the expected states need no
    // tolerance.
    EXPECT_TRUE(viderBouteille(flacorine, 1.5F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 0.5F, true)));

    EXPECT_TRUE(viderBouteille(flacorine, 0.5F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 0.0F, true)));
}

TEST(ViderBouteille, RefusesTheNextFloatAboveTheContent)
{
    Flacorine flacorine = bouteille(3.0F, 2.0F, true);
    // The capacity of 3 leaves room above this amount, so only the comparison with the content can
    // refuse it.
    EXPECT_FALSE(viderBouteille(flacorine, std::nextafter(2.0F, kInf)));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 2.0F, true)));
}

TEST(ViderBouteille, EmptyingAnInfiniteContentNeverMakesItNotANumber)
{
    Flacorine flacorine = bouteille(kInf, kInf, true);
    // Infinity minus infinity is not a number, so the infinite amount must be refused before any
    // subtraction. Infinity minus 1 is still infinity, so the next call is accepted and changes
    // nothing.
    EXPECT_FALSE(viderBouteille(flacorine, kInf));
    EXPECT_TRUE(viderBouteille(flacorine, 1.0F));
    EXPECT_TRUE(memeEtat(flacorine, bouteille(kInf, kInf, true)));
}

// --- ouvrirBouteille, fermerBouteille and the getters -------------------------

TEST(OuvrirFermer, ChangeOnlyTheFlagAndRepeatFreely)
{
    Flacorine flacorine = bouteille(3.0F, 1.5F, false);

    ouvrirBouteille(flacorine);
    // The repeated call tells setting the flag from toggling it: two toggles would bring the
    // bottle back to closed.
    ouvrirBouteille(flacorine);
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 1.5F, true)));

    fermerBouteille(flacorine);
    fermerBouteille(flacorine);
    EXPECT_TRUE(memeEtat(flacorine, bouteille(3.0F, 1.5F, false)));
}

// The fields as bit patterns, so that a getter that corrects, rounds or
// quiets a value shows. Only quiet not-a-numbers: x87 returns a float in a
// register, and loading a signalling one there makes it quiet.
struct GetterCase {
    const char* name;
    // The pattern serves both as input, through depuisMotif(), and as the expected result. The two
    // not-a-numbers in the table have bit 0x00400000 set, which marks them as quiet, and carry
    // extra low bits that must survive the getter.
    std::uint32_t volumeMax;
    std::uint32_t volumeContenu;
    bool ouverte;
};

class GettersTest : public ::testing::TestWithParam<GetterCase> {};

TEST_P(GettersTest, ReturnTheFieldsBitForBitAndChangeNothing)
{
    const GetterCase& param = GetParam();
    const Flacorine avant
        = bouteille(depuisMotif(param.volumeMax), depuisMotif(param.volumeContenu), param.ouverte);
    Flacorine flacorine = avant;

    // Compared as bits because float equality would miss a lost sign on zero and would fail on an
    // unchanged not-a-number.
    EXPECT_EQ(bits(getVolumeMax(flacorine)), param.volumeMax);
    EXPECT_EQ(bits(getVolumeContenu(flacorine)), param.volumeContenu);
    EXPECT_EQ(isOuverte(flacorine), param.ouverte);
    EXPECT_TRUE(memeEtat(flacorine, avant));
}

// 0x40400000 is 3, 0x3FA00000 1.25, 0xC0A00000 -5 and 0x3F000000 0.5.
INSTANTIATE_TEST_SUITE_P(
    States, GettersTest,
    ::testing::Values(GetterCase{"OpenHalfFull", 0x40400000U, 0x3FA00000U, true},
                      GetterCase{"NegativeCapacityClosed", 0xC0A00000U, 0x3F000000U, false},
                      GetterCase{"NegativeZeroCapacity", 0x80000000U, 0x3FA00000U, true},
                      GetterCase{"NegativeZeroContent", 0x40400000U, 0x80000000U, false},
                      GetterCase{"NotANumberCapacity", 0x7FC12345U, 0x00000000U, true},
                      GetterCase{"NegativeNotANumberContent", 0x40400000U, 0xFFC00001U, false},
                      GetterCase{"SmallestDenormals", 0x00000001U, 0x80000001U, true}),
    [](const ::testing::TestParamInfo<GetterCase>& test) { return std::string(test.param.name); });

// --- afficherEtatBouteille -----------------------------------------------------

struct DisplayCase {
    const char* name;
    Flacorine flacorine;
    // The exact bytes expected, with no line end added: the closed state finishes without one.
    const char* expected;
};

class AfficherEtatBouteilleTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(AfficherEtatBouteilleTest, WritesTheStateAndFlushesAtEachLineEnd)
{
    const DisplayCase& param = GetParam();
    Flacorine flacorine = param.flacorine;
    const std::string expected = param.expected;

    // The offsets just after each line end, where a flush is expected. For the first case the
    // lines take 33, 34 and 25 bytes, which gives 33, 67 and 92. A last line without a line end
    // adds no offset.
    std::vector<std::size_t> lineEnds;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == '\n') {
            lineEnds.push_back(i + 1);
        }
    }

    std::string text;
    std::vector<std::size_t> flushes;
    {
        // The block ends the recorder's life before the expectations run, since GoogleTest reports
        // failures on standard output. Text and flushes are therefore copied into variables
        // declared outside it.
        const StdoutRecorder recorder;
        afficherEtatBouteille(flacorine);
        text = recorder.text();
        flushes = recorder.flushes();
    }

    EXPECT_EQ(text, expected);
    // Comparing the whole lists catches a missing flush, an extra one and one at the wrong place.
    EXPECT_EQ(flushes, lineEnds);
    EXPECT_TRUE(memeEtat(flacorine, param.flacorine));
}

// Numbers follow the default stream format of six significant digits: 1234567 becomes 1.23457e+06,
// and 0.1F prints as 0.1 although the float is slightly larger. The octal escapes \303\251 are the
// UTF-8 bytes of U+00E9; an octal escape takes at most three digits, so the "e" after it needs no
// separate literal.
INSTANTIATE_TEST_SUITE_P(
    States, AfficherEtatBouteilleTest,
    ::testing::Values(DisplayCase{"OpenEndsWithLineEnd", bouteille(3.0F, 0.5F, true),
                                  "Volume maximum de la bouteille 3\n"
                                  "Volume contenu dans bouteille 0.5\n"
                                  "La bouteille est ouverte\n"},
                      DisplayCase{"ClosedHasNoFinalLineEnd", bouteille(3.0F, 0.0F, false),
                                  "Volume maximum de la bouteille 3\n"
                                  "Volume contenu dans bouteille 0\n"
                                  "La bouteille est ferm\303\251e"},
                      DisplayCase{"NegativeCapacity", bouteille(-5.0F, 0.5F, false),
                                  "Volume maximum de la bouteille -5\n"
                                  "Volume contenu dans bouteille 0.5\n"
                                  "La bouteille est ferm\303\251e"},
                      DisplayCase{"NegativeZeroContent", bouteille(3.0F, -0.0F, true),
                                  "Volume maximum de la bouteille 3\n"
                                  "Volume contenu dans bouteille -0\n"
                                  "La bouteille est ouverte\n"},
                      DisplayCase{"SixSignificantDigits", bouteille(1234567.0F, 0.1F, true),
                                  "Volume maximum de la bouteille 1.23457e+06\n"
                                  "Volume contenu dans bouteille 0.1\n"
                                  "La bouteille est ouverte\n"}),
    [](const ::testing::TestParamInfo<DisplayCase>& test) { return std::string(test.param.name); });

} // namespace
