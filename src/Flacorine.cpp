#include "Flacorine.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

// An amount is carried out only when it is a finite, non-negative number
// no greater than the limit.
bool quantiteValide(float quantite)
{
    return std::isfinite(quantite) && quantite >= 0.0F;
}

// Whether quantite <= a - b holds exactly. Computing a - b and comparing
// would depend on the precision the platform evaluates it in (53 bits with
// SSE2, 64 with x87) whenever the difference needs more bits than that, so
// builds would disagree; this takes the same decision on every one. A
// not-a-number anywhere makes it false.
bool auPlusLaDifference(float quantite, float a, float b)
{
    // Floats whose exponents are at most 28 apart differ by a value of at
    // most 53 significant bits: exact in double, and so in anything wider.
    if (!std::isfinite(a) || !std::isfinite(b) || a == 0.0F || b == 0.0F
        || std::abs(std::ilogb(a) - std::ilogb(b)) <= 28) {
        return static_cast<double>(quantite) <= static_cast<double>(a) - static_cast<double>(b);
    }
    // Otherwise the smaller one is less than the gap between the larger and
    // its neighbouring floats, so a float is <= a - b exactly when it is on
    // the right side of the larger one.
    if (std::abs(a) > std::abs(b)) {
        return b < 0.0F ? quantite <= a : quantite < a;
    }
    return a > 0.0F ? quantite <= -b : quantite < -b;
}

} // namespace

void initialiserFlacorine(Flacorine& flacorine, float volumeMax)
{
    // Written as "not >= 0" so that not-a-number is replaced too.
    flacorine.volumeMax = volumeMax >= 0.0F ? volumeMax : 1.0F;
    flacorine.volumeContenu = 0.0F;
    flacorine.ouverte = false;
}

bool viderBouteille(Flacorine& flacorine, float quantite)
{
    if (!flacorine.ouverte || !quantiteValide(quantite) || !(quantite <= flacorine.volumeContenu)) {
        return false;
    }
    const auto contenu = static_cast<double>(flacorine.volumeContenu);
    // Computed in double and rounded once, so the result is the correctly
    // rounded difference on every platform.
    flacorine.volumeContenu = static_cast<float>(contenu - static_cast<double>(quantite));
    return true;
}

bool remplirBouteille(Flacorine& flacorine, float quantite)
{
    // Compared with the exact free space: rounding it to single precision
    // first could round it up and let the content end above the capacity.
    if (!flacorine.ouverte || !quantiteValide(quantite)
        || !auPlusLaDifference(quantite, flacorine.volumeMax, flacorine.volumeContenu)) {
        return false;
    }
    const auto contenu = static_cast<double>(flacorine.volumeContenu);
    flacorine.volumeContenu = static_cast<float>(contenu + static_cast<double>(quantite));
    return true;
}

void ouvrirBouteille(Flacorine& flacorine)
{
    flacorine.ouverte = true;
}

void fermerBouteille(Flacorine& flacorine)
{
    flacorine.ouverte = false;
}

void afficherEtatBouteille(Flacorine& flacorine)
{
    std::cout << "Volume maximum de la bouteille " << flacorine.volumeMax << std::endl;
    std::cout << "Volume contenu dans bouteille " << flacorine.volumeContenu << std::endl;
    if (flacorine.ouverte) {
        std::cout << "La bouteille est ouverte" << std::endl;
    } else {
        // "fermée", with the é written as its UTF-8 bytes (octal escapes)
        // whatever the compiler takes the source encoding to be.
        std::cout << "La bouteille est ferm\303\251e";
    }
}

float getVolumeMax(Flacorine& flacorine)
{
    return flacorine.volumeMax;
}

float getVolumeContenu(Flacorine& flacorine)
{
    return flacorine.volumeContenu;
}

bool isOuverte(Flacorine& flacorine)
{
    return flacorine.ouverte;
}
