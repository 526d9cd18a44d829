#ifndef FLACORINE_TESTS_BOUTEILLETESTING_H
#define FLACORINE_TESTS_BOUTEILLETESTING_H

#include "Flacorine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Bit pattern of a float, so that comparisons tell -0 from 0 and see
// not-a-number.
inline std::uint32_t bits(float value)
{
    std::uint32_t result = 0;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// The value rounded to its type, as a function it is passed to sees it.
// With excess precision (x87, m68k: FLT_EVAL_METHOD 2) GCC may keep an
// expression wider than its type in a register, casts and assignments
// notwithstanding, so a copy that a test keeps to compare with may differ
// from what the call received. Going through memory rounds it; elsewhere it
// changes nothing.
template <typename T> T arrondi(T valeur)
{
    const volatile T stocke = valeur;
    return stocke;
}

// Fields written directly, so that a fixture does not depend on the
// operations under test to reach its state.
inline Flacorine bouteille(float volumeMax, // NOLINT(bugprone-easily-swappable-parameters)
                           float volumeContenu, bool ouverte)
{
    Flacorine flacorine{};
    flacorine.volumeMax = volumeMax;
    flacorine.volumeContenu = volumeContenu;
    flacorine.ouverte = ouverte;
    return flacorine;
}

// Bit for bit, so that a change from 0 to -0 or to not-a-number shows.
inline ::testing::AssertionResult memeEtat(const Flacorine& actual, const Flacorine& expected)
{
    if (bits(actual.volumeMax) == bits(expected.volumeMax)
        && bits(actual.volumeContenu) == bits(expected.volumeContenu)
        && actual.ouverte == expected.ouverte) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got {" << actual.volumeMax << ", " << actual.volumeContenu << ", " << actual.ouverte
           << "}, expected {" << expected.volumeMax << ", " << expected.volumeContenu << ", "
           << expected.ouverte << "}";
}

#endif
