#include "Flacorine.h"

#include <cmath>
#include <iostream>

namespace {

// An amount is carried out only when it is a finite number in [0, limite].
// The limit is passed in double so that the free space of a fill is not
// rounded to single precision first: rounding it up would let the content
// end one unit in the last place above the capacity. A limit that is not a
// number refuses every amount, because the comparison is false.
bool quantiteAcceptable(float quantite, double limite)
{
    return std::isfinite(quantite) && quantite >= 0.0F && static_cast<double>(quantite) <= limite;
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
    const auto contenu = static_cast<double>(flacorine.volumeContenu);
    if (!flacorine.ouverte || !quantiteAcceptable(quantite, contenu)) {
        return false;
    }
    // Computed in double and rounded once, so the result is the correctly
    // rounded difference on every platform.
    flacorine.volumeContenu = static_cast<float>(contenu - static_cast<double>(quantite));
    return true;
}

bool remplirBouteille(Flacorine& flacorine, float quantite)
{
    const auto contenu = static_cast<double>(flacorine.volumeContenu);
    const double espaceLibre = static_cast<double>(flacorine.volumeMax) - contenu;
    if (!flacorine.ouverte || !quantiteAcceptable(quantite, espaceLibre)) {
        return false;
    }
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
