#include "DecodeurUtf8.h"

#include <array>

namespace {

constexpr char16_t kRemplacement = u'\uFFFD';

// The lead bytes of the well-formed sequences longer than one byte: the bits
// they carry, how many continuation bytes follow, and the range of the
// first of those, which refuses overlong forms (after E0, F0), surrogates
// (after ED) and code points above U+10FFFF (after F4). C0, C1, F5..FF and
// the continuation bytes lead nothing.
struct Tete {
    unsigned char premier;
    unsigned char dernier;
    unsigned char bits;
    int suite;
    unsigned char minimum;
    unsigned char maximum;
};

constexpr std::array<Tete, 8> kTetes{{
    {0xC2, 0xDF, 0x1F, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 0x0F, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 0x0F, 2, 0x80, 0xBF},
    {0xED, 0xED, 0x0F, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 0x0F, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 0x07, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 0x07, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 0x07, 3, 0x80, 0x8F},
}};

void ajouter(char32_t point, std::u16string& sortie)
{
    if (point < 0x10000) {
        sortie.push_back(static_cast<char16_t>(point));
    } else {
        const char32_t decale = point - 0x10000;
        sortie.push_back(static_cast<char16_t>(0xD800 + (decale >> 10U)));
        sortie.push_back(static_cast<char16_t>(0xDC00 + (decale & 0x3FFU)));
    }
}

} // namespace

std::u16string DecodeurUtf8::convertir(std::string_view octets)
{
    std::u16string sortie;
    sortie.reserve(octets.size());
    for (const char caractere : octets) {
        const auto octet = static_cast<unsigned char>(caractere);
        if (manquants_ > 0) {
            if (octet >= minimum_ && octet <= maximum_) {
                point_ = (point_ << 6U) | (octet & 0x3FU);
                minimum_ = 0x80;
                maximum_ = 0xBF;
                if (--manquants_ == 0) {
                    ajouter(point_, sortie);
                }
                continue;
            }
            // The sequence ends here, incomplete: one replacement for all
            // of it, and this byte is read afresh.
            sortie.push_back(kRemplacement);
            manquants_ = 0;
        }
        commencer(octet, sortie);
    }
    return sortie;
}

std::u16string DecodeurUtf8::terminer()
{
    if (manquants_ == 0) {
        return {};
    }
    manquants_ = 0;
    return std::u16string(1, kRemplacement);
}

void DecodeurUtf8::commencer(unsigned char octet, std::u16string& sortie)
{
    if (octet < 0x80) {
        sortie.push_back(octet);
        return;
    }
    for (const Tete& tete : kTetes) {
        // cppcheck-suppress useStlAlgorithm ; plainer than find_if and a test of its end
        if (octet >= tete.premier && octet <= tete.dernier) {
            point_ = octet & tete.bits;
            manquants_ = tete.suite;
            minimum_ = tete.minimum;
            maximum_ = tete.maximum;
            return;
        }
    }
    sortie.push_back(kRemplacement);
}
