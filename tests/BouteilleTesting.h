#ifndef FLACORINE_TESTS_BOUTEILLETESTING_H
#define FLACORINE_TESTS_BOUTEILLETESTING_H

#include "Flacorine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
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

// The float with that bit pattern.
inline float depuisMotif(std::uint32_t motif)
{
    float result = 0.0F;
    std::memcpy(&result, &motif, sizeof result);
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

// A float with its sign bit flipped: -x without floating-point arithmetic.
inline float oppose(float value)
{
    return depuisMotif(bits(value) ^ 0x80000000U);
}

// The exact value of a float, in integers only, so that a test's verdict
// owes nothing to the floating point it checks. A finite float is
// m * 2^(e - 150), m < 2^24 and e its biased exponent (1 for denormals), so
// times 2^150 it is the integer m * 2^e < 2^278; the doubled sum of two
// fits in 320 bits, two's complement. An infinity reads as 2^128 with its
// sign: where the floats would go on, and where rounding to nearest
// overflows. Not for not-a-number.
class ValeurExacte {
public:
    static ValeurExacte de(float value) { return deMotif(bits(value)); }

    static ValeurExacte deMotif(std::uint32_t motif)
    {
        const std::uint32_t champ = (motif >> 23U) & 0xFFU;
        const std::uint32_t exposant = champ == 0 ? 1 : champ;
        const std::uint64_t mantisse = (motif & 0x7FFFFFU) | (champ == 0 ? 0U : 0x800000U);
        const std::uint64_t place = mantisse << (exposant % 32U);
        ValeurExacte result;
        result.mots_.at(exposant / 32U) = static_cast<std::uint32_t>(place);
        result.mots_.at((exposant / 32U) + 1) = static_cast<std::uint32_t>(place >> 32U);
        return (motif >> 31U) != 0 ? -result : result;
    }

    ValeurExacte operator+(const ValeurExacte& other) const
    {
        ValeurExacte result;
        std::uint64_t retenue = 0;
        for (std::size_t i = 0; i < kMots; ++i) {
            retenue += std::uint64_t{mots_.at(i)} + other.mots_.at(i);
            result.mots_.at(i) = static_cast<std::uint32_t>(retenue);
            retenue >>= 32U;
        }
        return result;
    }

    ValeurExacte operator-() const
    {
        ValeurExacte result;
        std::uint64_t retenue = 1;
        for (std::size_t i = 0; i < kMots; ++i) {
            retenue += static_cast<std::uint32_t>(~mots_.at(i));
            result.mots_.at(i) = static_cast<std::uint32_t>(retenue);
            retenue >>= 32U;
        }
        return result;
    }

    bool operator==(const ValeurExacte& other) const { return mots_ == other.mots_; }
    bool operator<(const ValeurExacte& other) const
    {
        // The sign bit flipped orders the top words as signed; the rest
        // compare as unsigned, most significant first.
        if ((mots_.back() ^ kSigne) != (other.mots_.back() ^ kSigne)) {
            return (mots_.back() ^ kSigne) < (other.mots_.back() ^ kSigne);
        }
        for (std::size_t i = kMots - 1; i-- > 0;) {
            if (mots_.at(i) != other.mots_.at(i)) {
                return mots_.at(i) < other.mots_.at(i);
            }
        }
        return false;
    }
    bool operator<=(const ValeurExacte& other) const { return !(other < *this); }

private:
    static constexpr std::size_t kMots = 10;
    static constexpr std::uint32_t kSigne = 0x80000000U;
    // Least significant first.
    std::array<std::uint32_t, kMots> mots_{};
};

// Whether resultat is a + b, for finite a and b, rounded to nearest with
// ties to even: no farther from the exact sum than the midpoints to its
// neighbouring floats, and even where it is on one. A zero sum is -0 only
// when both are -0, as in IEEE 754.
inline ::testing::AssertionResult sommeArrondie(float resultat, float a, float b)
{
    const auto echec = [&]() {
        // One message, so that std::hex holds for every number in it.
        ::testing::Message message;
        message << std::hex << "0x" << bits(resultat) << " is not the rounded sum of 0x" << bits(a)
                << " and 0x" << bits(b);
        return ::testing::AssertionFailure() << message;
    };
    if (std::isnan(resultat)) {
        return echec();
    }
    const ValeurExacte somme = ValeurExacte::de(a) + ValeurExacte::de(b);
    const ValeurExacte double2 = somme + somme;
    // Neighbours by bit pattern; the two zeros are one point.
    std::uint32_t motif = bits(resultat);
    const bool pair = (motif & 1U) == 0;
    const bool negatif = (motif >> 31U) != 0 && motif != 0x80000000U;
    const ValeurExacte ici = ValeurExacte::deMotif(motif);
    if (motif == 0x80000000U) {
        motif = 0;
    }
    if (motif != 0x7F800000U) {
        const std::uint32_t suivant = negatif ? motif - 1 : motif + 1;
        const ValeurExacte haut = ici + ValeurExacte::deMotif(suivant);
        if (haut < double2 || (haut == double2 && !pair)) {
            return echec() << " (too low)";
        }
    }
    if (motif != 0xFF800000U) {
        std::uint32_t precedent = negatif ? motif + 1 : motif - 1;
        if (motif == 0) {
            precedent = 0x80000001U;
        }
        const ValeurExacte bas = ici + ValeurExacte::deMotif(precedent);
        if (double2 < bas || (double2 == bas && !pair)) {
            return echec() << " (too high)";
        }
    }
    if (resultat == 0.0F
        && std::signbit(resultat) != (bits(a) == 0x80000000U && bits(b) == 0x80000000U)) {
        return echec() << " (sign of zero)";
    }
    return ::testing::AssertionSuccess();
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
