#include "ConsoleUtf16.h"

#include <algorithm>
#include <iostream>
#include <limits>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// The console that a standard handle writes to, or nullptr when it writes
// to something else (a file, a pipe) or to nothing.
void* consoleDe(DWORD quelle)
{
    void* const poignee = GetStdHandle(quelle);
    DWORD mode = 0;
    return GetConsoleMode(poignee, &mode) != 0 ? poignee : nullptr;
}

// How many bytes at the end of octets begin a sequence without ending it:
// 0 to 3. Only the length that the last lead byte announces counts; whether
// the sequence is well-formed is for the converter to say.
std::size_t incompletALaFin(std::string_view octets)
{
    const std::size_t regardes = std::min<std::size_t>(octets.size(), 3);
    for (std::size_t presents = 1; presents <= regardes; ++presents) {
        const auto octet = static_cast<unsigned char>(octets[octets.size() - presents]);
        if ((octet & 0xC0U) == 0x80U) {
            continue; // a continuation byte
        }
        std::size_t longueur = 1;
        if (octet >= 0xF0U) {
            longueur = 4;
        } else if (octet >= 0xE0U) {
            longueur = 3;
        } else if (octet >= 0xC0U) {
            longueur = 2;
        }
        return presents < longueur ? presents : 0;
    }
    return 0;
}

// octets in UTF-16, ill-formed bytes as U+FFFD; nothing if Windows cannot
// convert them (more than an int counts).
std::optional<std::wstring> convertir(std::string_view octets)
{
    if (octets.empty()) {
        return std::wstring();
    }
    if (octets.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const auto taille = static_cast<int>(octets.size());
    const int unites = MultiByteToWideChar(CP_UTF8, 0, octets.data(), taille, nullptr, 0);
    if (unites <= 0) {
        return std::nullopt;
    }
    std::wstring large(static_cast<std::size_t>(unites), L'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, octets.data(), taille, large.data(), unites) != unites) {
        return std::nullopt;
    }
    return large;
}

} // namespace

TamponConsole::~TamponConsole()
{
    // Nobody is left to hear of a failure.
    static_cast<void>(transmettre(true));
}

TamponConsole::int_type TamponConsole::overflow(int_type caractere)
{
    if (!traits_type::eq_int_type(caractere, traits_type::eof())) {
        attente_.push_back(traits_type::to_char_type(caractere));
    }
    return transmettreSiPlein() ? traits_type::not_eof(caractere) : traits_type::eof();
}

std::streamsize TamponConsole::xsputn(const char_type* octets, std::streamsize nombre)
{
    attente_.append(octets, static_cast<std::size_t>(nombre));
    return transmettreSiPlein() ? nombre : 0;
}

int TamponConsole::sync()
{
    return transmettre(false) ? 0 : -1;
}

// Converts and writes what waits, but for an incomplete sequence at its end
// unless the text ends here. What could not be written is dropped.
bool TamponConsole::transmettre(bool fin)
{
    const std::string_view attente = attente_;
    const std::string_view pret
        = attente.substr(0, attente.size() - (fin ? 0 : incompletALaFin(attente)));
    const std::optional<std::wstring> unites = convertir(pret);
    const bool ecrit = unites.has_value() && ecrire(*unites);
    attente_.erase(0, pret.size());
    return ecrit;
}

bool TamponConsole::transmettreSiPlein()
{
    return attente_.size() < kSeuil || transmettre(false);
}

bool TamponConsole::ecrire(std::wstring_view unites)
{
    while (!unites.empty()) {
        std::size_t taille = std::min(unites.size(), kUnitesParEcriture);
        // The two halves of a surrogate pair go in the same write.
        if (taille < unites.size() && IS_HIGH_SURROGATE(unites[taille - 1])) {
            --taille;
        }
        // A console may write fewer units than it was given: the rest goes
        // in the next write.
        const std::size_t ecrites = std::min(ecriture_(unites.substr(0, taille)), taille);
        if (ecrites == 0) {
            return false;
        }
        unites.remove_prefix(ecrites);
    }
    return true;
}

TamponConsole::Ecriture ecritureConsole(void* console)
{
    return [console](std::wstring_view unites) -> std::size_t {
        const auto taille = static_cast<DWORD>(unites.size());
        DWORD ecrites = 0;
        return WriteConsoleW(console, unites.data(), taille, &ecrites, nullptr) != 0 ? ecrites : 0;
    };
}

ConsoleUtf16::Redirection::Redirection(std::ostream& flux, void* console)
    : flux_(&flux), tampon_(ecritureConsole(console)), avant_(flux.rdbuf(&tampon_))
{
}

ConsoleUtf16::Redirection::~Redirection()
{
    flux_->rdbuf(avant_);
}

ConsoleUtf16::ConsoleUtf16()
{
    if (void* const console = consoleDe(STD_OUTPUT_HANDLE); console != nullptr) {
        sortie_.emplace(std::cout, console);
    }
    if (void* const console = consoleDe(STD_ERROR_HANDLE); console != nullptr) {
        erreur_.emplace(std::cerr, console);
    }
}
