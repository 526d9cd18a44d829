#ifndef FLACORINE_CONSOLEUTF16_H
#define FLACORINE_CONSOLEUTF16_H

#include "DecodeurUtf8.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

// A stream buffer that writes UTF-8 text to a Windows console as UTF-16
// (WriteConsoleW), so that it shows as written whatever the console's code
// page. Text is written at each flush, and whenever a few kilobytes wait;
// a sequence cut between two writes waits for the rest. A console write
// that fails makes the flush or the write fail, so the stream goes bad.
class TamponConsole : public std::streambuf {
public:
    // console is a console output handle (a HANDLE), not owned.
    explicit TamponConsole(void* console) : console_(console) {}
    // Writes what waits; an incomplete sequence at the end becomes U+FFFD.
    ~TamponConsole() override;

    TamponConsole(const TamponConsole&) = delete;
    TamponConsole& operator=(const TamponConsole&) = delete;
    TamponConsole(TamponConsole&&) = delete;
    TamponConsole& operator=(TamponConsole&&) = delete;

protected:
    // No put area: every write comes through these.
    int_type overflow(int_type caractere) override;
    std::streamsize xsputn(const char_type* octets, std::streamsize nombre) override;
    int sync() override;

private:
    static constexpr std::size_t kSeuil = 4096;

    bool vider();
    bool viderSiPlein();
    bool ecrire(const std::u16string& texte);

    void* console_;
    DecodeurUtf8 decodeur_;
    std::string attente_;
};

// While alive, std::cout and std::cerr write through a TamponConsole when
// they go to a console (GetConsoleMode succeeds on their handle); one that
// goes to a file or a pipe keeps its buffer, and its bytes stay as they
// are. The console's code page is left alone: changing it would change it
// for whatever runs in that console afterwards. Construct it first in
// main, before anything is written; it gives the streams their buffers
// back when destroyed.
class ConsoleUtf16 {
public:
    ConsoleUtf16();

private:
    // One stream sent to the console, with the buffer it had before.
    class Redirection {
    public:
        Redirection(std::ostream& flux, void* console);
        ~Redirection();

        Redirection(const Redirection&) = delete;
        Redirection& operator=(const Redirection&) = delete;
        Redirection(Redirection&&) = delete;
        Redirection& operator=(Redirection&&) = delete;

    private:
        std::ostream* flux_;
        TamponConsole tampon_;
        std::streambuf* avant_;
    };

    std::optional<Redirection> sortie_;
    std::optional<Redirection> erreur_;
};

#endif
