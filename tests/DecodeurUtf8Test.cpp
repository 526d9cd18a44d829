/*
 * Checks a decoder that turns UTF-8, received in successive writes, into UTF-16. The table tests
 * feed the pieces of a case in order to one decoder, compare what each write gives, then call
 * terminer() and expect nothing left over. The state under test is the unfinished sequence:
 * convertir() carries it from write to write, and terminer() turns it into a single U+FFFD and
 * forgets it.
 */
#include "DecodeurUtf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One write, and the UTF-16 it must give.
struct Morceau {
    // Built from a plain literal, both views stop at the first zero character, so a case written
    // this way cannot contain U+0000.
    std::string_view octets;
    std::u16string_view attendu;
};

struct ConvertirCase {
    const char* name;
    std::vector<Morceau> morceaux;
};

// Hex escapes end where the literal does: "\xA9" "e" is two bytes, "\xA9e"
// would be one.
constexpr std::u16string_view kFffd = u"\uFFFD";

// --- convertir -------------------------------------------------------------

class ConvertirTest : public ::testing::TestWithParam<ConvertirCase> {};

TEST_P(ConvertirTest, GivesTheUtf16OfWhatEachWriteCompletes)
{
    // One decoder serves the whole case, since the split cases depend on the bytes it keeps
    // between writes.
    DecodeurUtf8 decodeur;
    const std::vector<Morceau>& morceaux = GetParam().morceaux;
    for (std::size_t i = 0; i < morceaux.size(); ++i) {
        EXPECT_EQ(decodeur.convertir(morceaux[i].octets), morceaux[i].attendu) << "write " << i;
    }
    // Every case ends on a complete sequence: nothing may be held back.
    EXPECT_EQ(decodeur.terminer(), u"");
}

// In SplitE the lead C3 gives nothing yet, so the first write yields only "ferm"; A9 then
// completes it: 3 * 64 + 0x29 = 0xE9. SplitFourBytes stays silent until 80 arrives, then gives
// U+1F600 as the two units D83D DE00. An empty write must neither give anything nor drop the bytes
// already held.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, ConvertirTest,
    ::testing::Values(ConvertirCase{"Ascii", {{"Etape 0\r\n", u"Etape 0\r\n"}}},
                      ConvertirCase{"WholeE",
                                    {{"La bouteille est ferm\xC3\xA9"
                                      "e",
                                      u"La bouteille est ferm\u00E9e"}}},
                      ConvertirCase{"SplitE",
                                    {{"ferm\xC3", u"ferm"},
                                     {"\xA9"
                                      "e",
                                      u"\u00E9e"}}},
                      ConvertirCase{"SplitFourBytes",
                                    {{"\xF0", u""}, {"\x9F\x98", u""}, {"\x80!", u"\U0001F600!"}}},
                      ConvertirCase{"EmptyWrites",
                                    {{"", u""}, {"\xE2\x82", u""}, {"", u""}, {"\xAC", u"\u20AC"}}},
                      // The first and last code point of each length, and those around
                      // the surrogates.
                      ConvertirCase{
                          "Boundaries",
                          {{"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
                            u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF"},
                           {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"}}}),
    [](const ::testing::TestParamInfo<ConvertirCase>& test) {
        return std::string(test.param.name);
    });

// What may follow a lead byte depends on that lead: E0 needs at least A0, ED at most 9F, F0 at
// least 90 and F4 at most 8F. So in E0 9F BF the E0 is already broken by 9F, and each of the three
// bytes is replaced alone. In MaximalSubparts, F1 80 80 gives one U+FFFD, E1 80 one and C2 one;
// the 80 after "b" gives one, and 80 BF after "c" two.
INSTANTIATE_TEST_SUITE_P(
    IllFormed, ConvertirTest,
    ::testing::Values(ConvertirCase{"StrayContinuation",
                                    {{"a\x80"
                                      "b\xBF",
                                      u"a\uFFFDb\uFFFD"}}},
                      ConvertirCase{"TruncatedThenAscii",
                                    {{"\xE2\x82"
                                      "A",
                                      u"\uFFFDA"}}},
                      ConvertirCase{"TruncatedAcrossWrites",
                                    {{"\xF0\x9F\x98", u""}, {"A", u"\uFFFDA"}}},
                      ConvertirCase{"TruncatedThenLead", {{"\xC3\xC3\xA9", u"\uFFFD\u00E9"}}},
                      ConvertirCase{"Overlong",
                                    {{"\xC0\xAF", u"\uFFFD\uFFFD"},
                                     {"\xC1\xBF", u"\uFFFD\uFFFD"},
                                     {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
                                     {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"}}},
                      ConvertirCase{"Surrogates",
                                    {{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                     {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"}}},
                      ConvertirCase{"AboveU10FFFF",
                                    {{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                     {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                     {"\xF8\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"}}},
                      // One replacement per maximal subpart: the longest start of a
                      // well-formed sequence, or else one byte.
                      ConvertirCase{"MaximalSubparts",
                                    {{"a\xF1\x80\x80\xE1\x80\xC2"
                                      "b\x80"
                                      "c\x80\xBF"
                                      "d",
                                      u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"}}}),
    [](const ::testing::TestParamInfo<ConvertirCase>& test) {
        return std::string(test.param.name);
    });

// --- terminer --------------------------------------------------------------

TEST(Terminer, GivesNothingAfterCompleteText)
{
    DecodeurUtf8 decodeur;
    EXPECT_EQ(decodeur.terminer(), u"");
    // FF can start no sequence, so it is replaced at once instead of being held, and terminer()
    // finds nothing to replace.
    EXPECT_EQ(decodeur.convertir("ferm\xC3\xA9"
                                 "e\xFF"),
              u"ferm\u00E9e\uFFFD");
    EXPECT_EQ(decodeur.terminer(), u"");
}

TEST(Terminer, ReplacesAnIncompleteTailOnce)
{
    // Each tail is a valid beginning that lacks one or two bytes, so convertir() must hold all of
    // it. The replacement counts tails, not bytes: three held bytes still give one U+FFFD.
    for (const std::string_view reste : {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xF4\x8F"}) {
        DecodeurUtf8 decodeur;
        EXPECT_EQ(decodeur.convertir(reste), u"") << reste.size() << " bytes";
        EXPECT_EQ(decodeur.terminer(), kFffd) << reste.size() << " bytes";
        EXPECT_EQ(decodeur.terminer(), u"") << reste.size() << " bytes";
    }
}

TEST(Terminer, LeavesNothingForTheNextText)
{
    DecodeurUtf8 decodeur;
    // The same decoder is used on both sides of terminer(), because a tail that survived the call
    // would join A9 and give U+00E9.
    EXPECT_EQ(decodeur.convertir("ferm\xC3"), u"ferm");
    EXPECT_EQ(decodeur.terminer(), kFffd);
    // The byte that would have completed the old tail is a stray one now.
    EXPECT_EQ(decodeur.convertir("\xA9"
                                 "e"),
              u"\uFFFDe");
}

} // namespace
