#include "ConsoleUtf16.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A unit test has no console to write to, but it can check that a write the
// console refuses is a failure of the stream: here the handle is none at
// all, and WriteConsoleW fails on it as on anything that is not a console.
struct EcritureCase {
    const char* name;
    std::function<void(std::ostream&)> ecrire;
};

class TamponConsoleTest : public ::testing::TestWithParam<EcritureCase> {};

TEST_P(TamponConsoleTest, RefusedConsoleWriteMakesTheStreamBad)
{
    TamponConsole tampon(nullptr);
    std::ostream flux(&tampon);

    flux << "La bouteille est ferm\303\251e";
    ASSERT_TRUE(flux.good()) << "written before any flush";

    GetParam().ecrire(flux);
    EXPECT_TRUE(flux.bad());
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
    [](const ::testing::TestParamInfo<EcritureCase>& test) {
        return std::string(test.param.name);
    });

} // namespace
