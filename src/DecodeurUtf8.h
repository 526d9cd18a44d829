#ifndef FLACORINE_DECODEURUTF8_H
#define FLACORINE_DECODEURUTF8_H

#include <string>
#include <string_view>

// Converts UTF-8 to UTF-16 as it arrives, in pieces of any size: a sequence
// cut between two pieces is held back until the next one completes it.
//
// Bytes that are not UTF-8 become U+FFFD, one for each maximal subpart of
// an ill-formed sequence: the longest start of a well-formed sequence, or
// else a single byte. So "\xE2\x82" followed by "A" gives U+FFFD then "A";
// an overlong form ("\xC0\xAF"), a surrogate ("\xED\xA0\x80") or a code
// point above U+10FFFF ("\xF4\x90\x80\x80") gives one U+FFFD per byte.
class DecodeurUtf8 {
public:
    // The UTF-16 of every sequence that octets completes. An incomplete one
    // at its end is held back for the next call.
    [[nodiscard]] std::u16string convertir(std::string_view octets);

    // Ends the text: U+FFFD if an incomplete sequence is held back, else
    // nothing. The decoder is then ready for a new text.
    [[nodiscard]] std::u16string terminer();

private:
    void commencer(unsigned char octet, std::u16string& sortie);

    // The sequence being read: its bits so far, how many continuation
    // bytes it still needs, and the range the next one must be in (80..BF
    // but for the first after some lead bytes).
    char32_t point_ = 0;
    int manquants_ = 0;
    unsigned char minimum_ = 0x80;
    unsigned char maximum_ = 0xBF;
};

#endif
