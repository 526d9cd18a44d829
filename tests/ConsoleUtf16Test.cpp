#include "ConsoleUtf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Stands for the console: keeps every write it is given, and what it
// wrote of it. Like a console it may write fewer units than it is given,
// and it can refuse a write after a number of them, or one write alone.
class ConsoleEnregistree {
public:
    static constexpr std::size_t kSansLimite = std::numeric_limits<std::size_t>::max();

    explicit ConsoleEnregistree(std::size_t parEcriture = kSansLimite) : parEcriture_(parEcriture)
    {
    }

    // Refuses every write after the first ecritures.
    void refuserApres(std::size_t ecritures) { avantRefus_ = ecritures; }
    // Refuses the write numbered numero, counting from 1, and no other.
    void refuserSeulement(std::size_t numero) { seuleRefusee_ = numero; }

    TamponConsole::Ecriture ecriture()
    {
        return [this](std::wstring_view unites) -> std::size_t {
            demandes_.emplace_back(unites);
            if (demandes_.size() > avantRefus_ || demandes_.size() == seuleRefusee_) {
                return 0;
            }
            const std::size_t ecrites = std::min(unites.size(), parEcriture_);
            texte_.append(unites.substr(0, ecrites));
            return ecrites;
        };
    }

    // What the console shows.
    [[nodiscard]] const std::wstring& texte() const { return texte_; }
    // Each write, as the console was given it.
    [[nodiscard]] const std::vector<std::wstring>& demandes() const { return demandes_; }

private:
    std::size_t parEcriture_;
    std::size_t avantRefus_ = kSansLimite;
    std::size_t seuleRefusee_ = 0;
    std::wstring texte_;
    std::vector<std::wstring> demandes_;
};

// Names each case of a table after its name.
struct NomDuCas {
    template <typename Cas> std::string operator()(const ::testing::TestParamInfo<Cas>& test) const
    {
        return test.param.name;
    }
};

// What the console showed after each piece had been written and flushed,
// after the last of them, and once the stream had ended.
struct Affichage {
    std::vector<std::wstring> apresChaque;
    std::wstring avantLaFin;
    std::wstring aLaFin;
};

Affichage afficher(const std::vector<std::string>& morceaux)
{
    ConsoleEnregistree console;
    Affichage affichage;
    {
        TamponConsole tampon(console.ecriture());
        std::ostream flux(&tampon);
        for (const std::string& morceau : morceaux) {
            flux << morceau << std::flush;
            affichage.apresChaque.push_back(console.texte());
        }
        EXPECT_TRUE(flux.good());
        affichage.avantLaFin = console.texte();
    }
    affichage.aLaFin = console.texte();
    return affichage;
}

struct CoupeCase {
    const char* name;
    std::vector<std::string> morceaux;
    std::wstring attendu;
};

class TamponConsoleCoupeTest : public ::testing::TestWithParam<CoupeCase> {};

// A flush that comes in the middle of a character leaves it whole, and a
// flush after a whole character shows it. U+1F600 takes four bytes, and
// two units (a surrogate pair: wchar_t is UTF-16 here).
TEST_P(TamponConsoleCoupeTest, CharacterCutBetweenFlushesShowsWhole)
{
    const Affichage affichage = afficher(GetParam().morceaux);
    EXPECT_EQ(affichage.avantLaFin, GetParam().attendu);
    EXPECT_EQ(affichage.aLaFin, GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, TamponConsoleCoupeTest,
    ::testing::Values(
        CoupeCase{"TwoBytes",
                  {"La bouteille est ferm\303", "\251e\n"},
                  L"La bouteille est ferm\u00E9e\n"},
        CoupeCase{"ThreeBytesAfterOne", {"1 \342", "\202\254\n"}, L"1 \u20AC\n"},
        CoupeCase{"ThreeBytesAfterTwo", {"1 \342\202", "\254\n"}, L"1 \u20AC\n"},
        CoupeCase{"FourBytesAfterOne", {"a\360", "\237\230\200b"}, L"a\U0001F600b"},
        CoupeCase{"FourBytesAfterTwo", {"a\360\237", "\230\200b"}, L"a\U0001F600b"},
        CoupeCase{"FourBytesAfterThree", {"a\360\237\230", "\200b"}, L"a\U0001F600b"},
        CoupeCase{"FourBytesInThreeFlushes", {"a\360", "\237", "\230\200b"}, L"a\U0001F600b"},
        CoupeCase{"EndingTheText", {"ferm\303", "\251"}, L"ferm\u00E9"},
        CoupeCase{"FourBytesEndingTheText", {"a\360\237", "\230\200"}, L"a\U0001F600"},
        CoupeCase{"AfterAFullBuffer",
                  {std::string(4095, 'a') + "\303", "\251"},
                  std::wstring(4095, L'a') + L"\u00E9"}),
    NomDuCas());

// One well-formed sequence for each class of UTF-8 lead byte, which
// decides how many bytes follow it and which second bytes it allows.
struct SequenceCase {
    const char* name;
    std::string octets;
    std::wstring caractere;
};

class TamponConsoleSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// Cut after each of its proper prefixes, the sequence is held back at the
// flush and shown whole with the next one.
TEST_P(TamponConsoleSequenceTest, CutAfterEachPrefixIsHeldThenCompleted)
{
    const SequenceCase& param = GetParam();
    const std::wstring attendu = L"a" + param.caractere + L"b";
    for (std::size_t coupe = 1; coupe < param.octets.size(); ++coupe) {
        const Affichage affichage
            = afficher({"a" + param.octets.substr(0, coupe), param.octets.substr(coupe) + "b"});
        EXPECT_EQ(affichage.apresChaque.at(0), L"a") << "cut after " << coupe << " bytes";
        EXPECT_EQ(affichage.apresChaque.at(1), attendu) << "cut after " << coupe << " bytes";
        EXPECT_EQ(affichage.aLaFin, attendu) << "cut after " << coupe << " bytes";
    }
}

// Whole at the end of a flush, it is shown at that flush, not held back.
TEST_P(TamponConsoleSequenceTest, CompleteAtTheEndOfAFlushIsShownThen)
{
    const SequenceCase& param = GetParam();
    const Affichage affichage = afficher({"a" + param.octets, "b"});
    EXPECT_EQ(affichage.apresChaque.at(0), L"a" + param.caractere);
    EXPECT_EQ(affichage.aLaFin, L"a" + param.caractere + L"b");
}

INSTANTIATE_TEST_SUITE_P(Leads, TamponConsoleSequenceTest,
                         ::testing::Values(SequenceCase{"C2toDF", "\303\251", L"\u00E9"},
                                           SequenceCase{"E0", "\340\240\200", L"\u0800"},
                                           SequenceCase{"E1toEC", "\342\202\254", L"\u20AC"},
                                           SequenceCase{"ED", "\355\237\277", L"\uD7FF"},
                                           SequenceCase{"EEtoEF", "\357\274\241", L"\uFF21"},
                                           SequenceCase{"F0", "\360\220\200\200", L"\U00010000"},
                                           SequenceCase{"F1toF3", "\361\200\200\200",
                                                        L"\U00040000"},
                                           SequenceCase{"F4", "\364\217\277\277", L"\U0010FFFF"}),
                         NomDuCas());

struct MorceauxCase {
    const char* name;
    std::vector<std::string> morceaux;
};

class TamponConsoleFinTest : public ::testing::TestWithParam<MorceauxCase> {};

// A character cut by the end of the text is held back while its rest may
// still come, and not for ever: the text ends in "ferm" and a cut sequence.
TEST_P(TamponConsoleFinTest, CharacterCutAtTheEndShowsAsOneReplacement)
{
    const Affichage affichage = afficher(GetParam().morceaux);
    EXPECT_EQ(affichage.avantLaFin, L"ferm");
    EXPECT_EQ(affichage.aLaFin, L"ferm\xFFFD");
}

INSTANTIATE_TEST_SUITE_P(Ends, TamponConsoleFinTest,
                         ::testing::Values(MorceauxCase{"TwoBytes", {"ferm\303"}},
                                           MorceauxCase{"ThreeBytes", {"ferm\342\202"}},
                                           MorceauxCase{"FourBytes", {"ferm\360\237\230"}},
                                           MorceauxCase{"FourBytesInTwoFlushes",
                                                        {"ferm\360\237", "\230"}}),
                         NomDuCas());

class TamponConsoleMalFormeTest : public ::testing::TestWithParam<MorceauxCase> {};

// How many U+FFFD stand for ill-formed bytes is the converter's choice, and
// converters differ; that they stand for those bytes alone, and that the
// text after them shows at the flush, is not. Every text is "ferm",
// ill-formed bytes, then "\303\251e\n".
TEST_P(TamponConsoleMalFormeTest, IllFormedBytesLeaveTheTextAfterThem)
{
    const Affichage affichage = afficher(GetParam().morceaux);
    const std::wstring& texte = affichage.avantLaFin;

    const std::wstring avant = L"ferm";
    const std::wstring apres = L"\u00E9e\n";
    ASSERT_GE(texte.size(), avant.size() + 1 + apres.size())
        << "shown: " << testing::PrintToString(texte);
    EXPECT_EQ(texte.substr(0, avant.size()), avant);
    EXPECT_EQ(texte.substr(texte.size() - apres.size()), apres);
    const std::wstring_view remplace
        = std::wstring_view(texte).substr(avant.size(), texte.size() - avant.size() - apres.size());
    EXPECT_TRUE(
        std::all_of(remplace.begin(), remplace.end(), [](wchar_t u) { return u == 0xFFFD; }))
        << "shown: " << testing::PrintToString(texte);
    EXPECT_EQ(affichage.aLaFin, texte) << "nothing was left to show at the end";
}

INSTANTIATE_TEST_SUITE_P(
    IllFormed, TamponConsoleMalFormeTest,
    ::testing::Values(MorceauxCase{"Truncated", {"ferm\342\202\303\251e\n"}},
                      MorceauxCase{"TruncatedAtAFlush", {"ferm\342\202", "\303\251e\n"}},
                      MorceauxCase{"FourByteTruncatedAtAFlush",
                                   {"ferm\360\237\230", "\303\251e\n"}},
                      MorceauxCase{"LoneContinuation", {"ferm\200\303\251e\n"}},
                      MorceauxCase{"Overlong", {"ferm\300\257\303\251e\n"}},
                      MorceauxCase{"Surrogate", {"ferm\355\240\200\303\251e\n"}},
                      MorceauxCase{"AboveTheLastCodePoint", {"ferm\364\220\200\200\303\251e\n"}},
                      MorceauxCase{"InvalidByte", {"ferm\377\303\251e\n"}},
                      MorceauxCase{"InvalidLeadAtAFlush", {"ferm\370", "\303\251e\n"}}),
    NomDuCas());

// Every write the console was given: none empty, none longer than the
// console takes, none ending between the two units of a pair; and the text
// shown is the text written.
void verifierEcritures(const ConsoleEnregistree& console, const std::wstring& attendu)
{
    EXPECT_EQ(console.texte().size(), attendu.size());
    EXPECT_TRUE(console.texte() == attendu) << "the text shown is not the text written";
    for (std::size_t i = 0; i < console.demandes().size(); ++i) {
        const std::wstring& demande = console.demandes()[i];
        ASSERT_FALSE(demande.empty()) << "write " << i;
        ASSERT_LE(demande.size(), 4096U) << "write " << i;
        ASSERT_FALSE(demande.back() >= 0xD800 && demande.back() <= 0xDBFF)
            << "write " << i << " ends between the two units of a pair";
    }
}

struct PaireCase {
    const char* name;
    std::size_t avant; // units before the pair
};

class TamponConsolePaireTest : public ::testing::TestWithParam<PaireCase> {};

// A pair whose first unit is the last that a write may take goes whole into
// the next write; one just before or after the cut needs nothing. An odd
// and an even number of units before it, so that a check of the wrong unit
// shows.
TEST_P(TamponConsolePaireTest, PairAroundTheCapStaysWhole)
{
    const std::size_t avant = GetParam().avant;
    ConsoleEnregistree console;
    TamponConsole tampon(console.ecriture());
    std::ostream flux(&tampon);
    flux << std::string(avant, 'a') << "\360\237\230\200" << std::string(8, 'b') << std::flush;

    EXPECT_TRUE(flux.good());
    verifierEcritures(console, std::wstring(avant, L'a') + L"\U0001F600" + std::wstring(8, L'b'));
}

INSTANTIATE_TEST_SUITE_P(Offsets, TamponConsolePaireTest,
                         ::testing::Values(PaireCase{"EndsBeforeTheCut", 4093},
                                           PaireCase{"EndsAtTheCut", 4094},
                                           PaireCase{"AcrossTheCut", 4095},
                                           PaireCase{"StartsAtTheCut", 4096},
                                           PaireCase{"StartsAfterTheCut", 4097}),
                         NomDuCas());

struct GrandeEcritureCase {
    const char* name;
    std::size_t parEcriture; // how many units the console writes of each write
};

class TamponConsoleGrandeEcritureTest : public ::testing::TestWithParam<GrandeEcritureCase> {};

// The console takes its writes from a small shared heap: one insertion of
// any size reaches it in writes of a bounded size, and a character that
// takes two units is never cut between two of them.
TEST_P(TamponConsoleGrandeEcritureTest, MebibyteInsertionArrivesWholeInBoundedWrites)
{
    // 1 MiB of UTF-8 in a pattern of five units, a pair among them: each
    // cut falls at another place in it, so pairs come at an odd and an even
    // number of units before the cut.
    constexpr std::size_t kMotifs = ((std::size_t{1} << 20U) - 6) / 10;
    std::string octets;
    std::wstring attendu;
    for (std::size_t i = 0; i < kMotifs; ++i) {
        octets += "\360\237\230\200\303\251\342\202\254a";
        attendu += L"\U0001F600\u00E9\u20ACa";
    }
    octets += "bcdefg";
    attendu += L"bcdefg";
    ASSERT_EQ(octets.size(), std::size_t{1} << 20U);

    ConsoleEnregistree console(GetParam().parEcriture);
    TamponConsole tampon(console.ecriture());
    std::ostream flux(&tampon);
    flux << octets << std::flush;

    EXPECT_TRUE(flux.good());
    verifierEcritures(console, attendu);
}

INSTANTIATE_TEST_SUITE_P(Consoles, TamponConsoleGrandeEcritureTest,
                         ::testing::Values(GrandeEcritureCase{"WritingAll",
                                                              ConsoleEnregistree::kSansLimite},
                                           GrandeEcritureCase{"WritingPart", 1000}),
                         NomDuCas());

struct EcritureCase {
    const char* name;
    std::function<void(std::ostream&)> ecrire;
};

class TamponConsoleTest : public ::testing::TestWithParam<EcritureCase> {};

// A unit test has no console to write to, but it can check that a write the
// console refuses is a failure of the stream: here the handle is none at
// all, and WriteConsoleW fails on it as on anything that is not a console.
TEST_P(TamponConsoleTest, RefusedConsoleWriteMakesTheStreamBad)
{
    TamponConsole tampon(ecritureConsole(nullptr));
    std::ostream flux(&tampon);

    flux << "La bouteille est ferm\303\251e";
    ASSERT_TRUE(flux.good()) << "written before any flush";

    GetParam().ecrire(flux);
    EXPECT_TRUE(flux.bad());
}

// A console that refuses once it has written a part.
TEST_P(TamponConsoleTest, ConsoleRefusingAfterAPartMakesTheStreamBad)
{
    ConsoleEnregistree console(10);
    console.refuserApres(1);
    TamponConsole tampon(console.ecriture());
    std::ostream flux(&tampon);

    flux << "La bouteille est ferm\303\251e";
    ASSERT_TRUE(flux.good()) << "written before any flush";

    GetParam().ecrire(flux);
    EXPECT_TRUE(flux.bad());
    EXPECT_EQ(console.texte(), L"La bouteil");
}

// Text the console refused is dropped: once the stream is cleared, the
// next flush shows only what came after it.
TEST(TamponConsoleRefus, RefusedTextIsNotWrittenLater)
{
    ConsoleEnregistree console;
    console.refuserSeulement(1);
    TamponConsole tampon(console.ecriture());
    std::ostream flux(&tampon);

    flux << "perdu" << std::flush;
    ASSERT_TRUE(flux.bad());
    flux.clear();
    flux << "vu" << std::flush;

    EXPECT_TRUE(flux.good());
    EXPECT_EQ(console.texte(), L"vu");
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TamponConsoleTest,
    ::testing::Values(EcritureCase{"LineEnd", [](std::ostream& flux) { flux << std::endl; }},
                      EcritureCase{"Flush", [](std::ostream& flux) { flux.flush(); }},
                      EcritureCase{"LongText",
                                   [](std::ostream& flux) { flux << std::string(5000, 'a'); }},
                      EcritureCase{"ManyCharacters",
                                   [](std::ostream& flux) {
                                       for (std::size_t i = 0; i < 5000 && flux.good(); ++i) {
                                           flux.put('a');
                                       }
                                   }}),
    NomDuCas());

} // namespace
