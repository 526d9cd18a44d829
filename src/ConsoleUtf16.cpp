#include "ConsoleUtf16.h"

#include <algorithm>
#include <iostream>
#include <string_view>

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

} // namespace

TamponConsole::~TamponConsole()
{
    // Nobody is left to hear of a failure.
    static_cast<void>(vider());
    static_cast<void>(ecrire(decodeur_.terminer()));
}

TamponConsole::int_type TamponConsole::overflow(int_type caractere)
{
    if (!traits_type::eq_int_type(caractere, traits_type::eof())) {
        attente_.push_back(traits_type::to_char_type(caractere));
    }
    return viderSiPlein() ? traits_type::not_eof(caractere) : traits_type::eof();
}

std::streamsize TamponConsole::xsputn(const char_type* octets, std::streamsize nombre)
{
    attente_.append(octets, static_cast<std::size_t>(nombre));
    return viderSiPlein() ? nombre : 0;
}

int TamponConsole::sync()
{
    return vider() ? 0 : -1;
}

bool TamponConsole::vider()
{
    const std::u16string texte = decodeur_.convertir(attente_);
    attente_.clear();
    return ecrire(texte);
}

bool TamponConsole::viderSiPlein()
{
    return attente_.size() < kSeuil || vider();
}

bool TamponConsole::ecrire(const std::u16string& texte)
{
    // A wchar_t is a UTF-16 code unit on Windows.
    const std::wstring large(texte.begin(), texte.end());
    std::wstring_view reste = large;
    while (!reste.empty()) {
        const auto taille = static_cast<DWORD>(reste.size());
        DWORD ecrits = 0;
        if (WriteConsoleW(console_, reste.data(), taille, &ecrits, nullptr) == 0 || ecrits == 0) {
            return false;
        }
        reste.remove_prefix(std::min<std::size_t>(ecrits, reste.size()));
    }
    return true;
}

ConsoleUtf16::Redirection::Redirection(std::ostream& flux, void* console)
    : flux_(&flux), tampon_(console), avant_(flux.rdbuf(&tampon_))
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
