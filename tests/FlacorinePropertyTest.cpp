#include "BouteilleTesting.h"
#include "Flacorine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>

namespace {

// Draws from the raw engine only: its output is fixed by the standard for a
// given seed, unlike the library's distributions, so a failing seed replays
// the same sequence with every compiler.
class Tirage {
public:
    explicit Tirage(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t entier(std::uint32_t bound) { return brut() % bound; }

    // Uniform in [0, 1), 24 random bits.
    float unite() { return static_cast<float>(brut() >> 8U) * 0x1p-24F; }

    // A finite, non-negative float of any magnitude, denormals included.
    float finiPositif()
    {
        std::uint32_t raw = brut() & 0x7FFFFFFFU;
        if (raw >= 0x7F800000U) {
            raw -= 0x7F800000U;
        }
        float value = 0.0F;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

private:
    // mt19937 yields 32 bits, in a wider type on some platforms.
    std::uint32_t brut() { return static_cast<std::uint32_t>(engine_()); }

    std::mt19937 engine_;
};

float capaciteAuHasard(Tirage& tirage)
{
    switch (tirage.entier(4)) {
    case 0:
        return static_cast<float>(tirage.entier(11));
    case 1:
        return 1000.0F * tirage.unite();
    case 2:
        return tirage.unite();
    default:
        return tirage.finiPositif();
    }
}

// Amounts near the limits are where rounding and comparison faults live.
float quantiteAuHasard(Tirage& tirage, const Flacorine& flacorine)
{
    const float contenu = flacorine.volumeContenu;
    const auto espaceLibre = static_cast<float>(static_cast<double>(flacorine.volumeMax)
                                                - static_cast<double>(contenu));
    switch (tirage.entier(13)) {
    case 0:
        return espaceLibre;
    case 1:
        return std::nextafter(espaceLibre, kInf);
    case 2:
        return std::nextafter(espaceLibre, 0.0F);
    case 3:
        return contenu;
    case 4:
        return std::nextafter(contenu, kInf);
    case 5:
        return -kTiny - tirage.finiPositif();
    case 6:
        return kNaN;
    case 7:
        return kInf;
    case 8:
        return 0.0F;
    case 9:
        return -0.0F;
    case 10:
        return tirage.finiPositif();
    default:
        return tirage.unite() * flacorine.volumeMax;
    }
}

struct Compteurs {
    int remplissages = 0;
    int vidages = 0;
    int refus = 0;
};

struct Appel {
    Flacorine avant;
    float quantite;
    bool remplir;
};

std::ostream& operator<<(std::ostream& out, const Appel& appel)
{
    return out << (appel.remplir ? "fill " : "empty ") << appel.quantite << " on {"
               << appel.avant.volumeMax << ", " << appel.avant.volumeContenu << ", "
               << appel.avant.ouverte << "}";
}

// Whether the call must be carried out, decided in exact arithmetic: an open
// bottle, a finite amount that is not negative (-0 is zero), and the content
// plus the amount no greater than the capacity (fill), or the amount no
// greater than the content (empty). The states here are finite.
bool doitAccepter(const Appel& appel)
{
    const float quantite = appel.quantite;
    if (!appel.avant.ouverte || !std::isfinite(quantite)
        || (std::signbit(quantite) && quantite != 0.0F)) {
        return false;
    }
    const ValeurExacte contenu = ValeurExacte::de(appel.avant.volumeContenu);
    if (appel.remplir) {
        return contenu + ValeurExacte::de(quantite) <= ValeurExacte::de(appel.avant.volumeMax);
    }
    return ValeurExacte::de(quantite) <= contenu;
}

// What must hold after any fill or empty: it is accepted exactly when it
// must be; refused, it changes nothing; accepted, it changes only the
// content, to the exact result rounded once. The call is described only
// when an assertion fails: this runs hundreds of thousands of times.
void verifierAppel(const Appel& appel, const Flacorine& apres, bool accepte, Compteurs& compteurs)
{
    const Flacorine& avant = appel.avant;
    ASSERT_TRUE(std::isfinite(avant.volumeMax) && std::isfinite(avant.volumeContenu)) << appel;
    ASSERT_GE(apres.volumeContenu, 0.0F) << appel;
    ASSERT_LE(apres.volumeContenu, apres.volumeMax) << appel;
    ASSERT_EQ(accepte, doitAccepter(appel)) << appel;

    if (!accepte) {
        ASSERT_TRUE(memeEtat(apres, avant)) << "refused, yet changed: " << appel;
        ++compteurs.refus;
        return;
    }
    ASSERT_TRUE(memeEtat(apres, bouteille(avant.volumeMax, apres.volumeContenu, true))) << appel;
    ASSERT_TRUE(sommeArrondie(apres.volumeContenu, avant.volumeContenu,
                              appel.remplir ? appel.quantite : oppose(appel.quantite)))
        << appel;
    ++(appel.remplir ? compteurs.remplissages : compteurs.vidages);
}

constexpr int kSequences = 2000;
constexpr int kOperations = 200;

struct Bilan {
    Compteurs compteurs;
    // FNV-1a over every fill and empty: its outcome and the content after.
    std::uint64_t empreinte = 0xcbf29ce484222325U;

    void ajouter(std::uint32_t valeur)
    {
        for (int octet = 0; octet < 4; ++octet) {
            empreinte ^= (valeur >> (8 * octet)) & 0xFFU;
            empreinte *= 0x100000001b3U;
        }
    }
};

// Runs the seeded sequences, checks every call, and sums them up. Each
// amount drawn is the float nearest an exact value (the free space's
// rounding to double first changes nothing: double has more than twice a
// float's digits), kept as rounded as the call receives it, so the amounts
// are the same on every platform whatever precision it evaluates in.
Bilan parcourirSequences()
{
    Bilan bilan;
    for (std::uint32_t seed = 1; seed <= kSequences; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Tirage tirage(seed);
        Flacorine flacorine{};
        initialiserFlacorine(flacorine, capaciteAuHasard(tirage));

        for (int operation = 0; operation < kOperations; ++operation) {
            const std::uint32_t choix = tirage.entier(10);
            if (choix == 0) {
                fermerBouteille(flacorine);
                continue;
            }
            if (choix == 1) {
                ouvrirBouteille(flacorine);
                continue;
            }
            const Appel appel{flacorine, arrondi(quantiteAuHasard(tirage, flacorine)),
                              choix % 2 == 0};
            const bool accepte = appel.remplir ? remplirBouteille(flacorine, appel.quantite)
                                               : viderBouteille(flacorine, appel.quantite);
            verifierAppel(appel, flacorine, accepte, bilan.compteurs);
            if (::testing::Test::HasFatalFailure()) {
                return bilan;
            }
            bilan.ajouter(accepte ? 1U : 0U);
            bilan.ajouter(bits(flacorine.volumeContenu));
        }
    }
    return bilan;
}

TEST(FillAndEmptyProperty, RandomSequencesKeepContentWithinCapacity)
{
    const Bilan bilan = parcourirSequences();

    // Each kind of outcome must have been exercised often for the run to mean
    // anything.
    EXPECT_GT(bilan.compteurs.remplissages, kSequences * 10);
    EXPECT_GT(bilan.compteurs.vidages, kSequences * 10);
    EXPECT_GT(bilan.compteurs.refus, kSequences * 10);
}

TEST(FillAndEmptyProperty, RandomSequencesTakeTheSameDecisionsOnEveryPlatform)
{
    // Recorded once; every build, 32-bit x87 and Windows included, must
    // reproduce it. A change here is a change of behaviour: update the
    // value only when the change is meant.
    constexpr std::uint64_t kEmpreinte = 0x43942568777b1b87U;

    EXPECT_EQ(parcourirSequences().empreinte, kEmpreinte)
        << "the sequences' outcomes differ from the recorded ones";
}

} // namespace
