#ifndef FLACORINE_CONSOLEUTF16_H
#define FLACORINE_CONSOLEUTF16_H

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

// A stream buffer that writes UTF-8 text to a Windows console as UTF-16,
// so that it shows as written whatever the console's code page. Text is
// converted by Windows (MultiByteToWideChar, ill-formed bytes becoming
// U+FFFD) at each flush, and whenever a few kilobytes wait; a sequence cut
// at the end of what waits is held back for the next flush, and converted
// as it is when the buffer goes. The console gets the text in writes of at
// most 4,096 UTF-16 units, each ending between two characters. A console
// write that fails makes the flush or the write fail, so the stream goes
// bad.
class TamponConsole : public std::streambuf {
public:
    // Writes the first units of unites to the console and returns how many
    // it wrote, or 0 when it wrote none (an error).
    using Ecriture = std::function<std::size_t(std::wstring_view unites)>;

    // ecriture is ecritureConsole(handle), or whatever stands for the
    // console in a test.
    explicit TamponConsole(Ecriture ecriture) : ecriture_(std::move(ecriture)) {}
    // Writes what waits, an incomplete sequence at the end included.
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
    // The console's writes take their units from a small shared heap.
    static constexpr std::size_t kUnitesParEcriture = 4096;

    bool transmettre(bool fin);
    bool transmettreSiPlein();
    bool ecrire(std::wstring_view unites);

    Ecriture ecriture_;
    std::string attente_;
};

// The write of a TamponConsole to a console output handle (a HANDLE, not
// owned): WriteConsoleW.
TamponConsole::Ecriture ecritureConsole(void* console);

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
