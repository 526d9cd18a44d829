#include "Flacorine.h"
#ifdef _WIN32
#include "ConsoleUtf16.h"
#endif

#include <cstdlib>
#include <iostream>

namespace {

void remplirEtDire(Flacorine& flacorine, float quantite)
{
    if (remplirBouteille(flacorine, quantite)) {
        std::cout << "On a pu remplir la bouteille";
        afficherEtatBouteille(flacorine);
    } else {
        std::cout << "On n'a pas pu remplir la bouteille";
    }
}

void viderEtDire(Flacorine& flacorine, float quantite)
{
    if (viderBouteille(flacorine, quantite)) {
        std::cout << "On a pu vider la bouteille";
        afficherEtatBouteille(flacorine);
    } else {
        std::cout << "On n'a pas pu vider la bouteille";
    }
}

} // namespace

int main()
{
#ifdef _WIN32
    // First: a console must get the text as UTF-16 to show it as written.
    const ConsoleUtf16 console;
#endif
    Flacorine flacorine{};
    initialiserFlacorine(flacorine, 3.0F);

    std::cout << "Etape 0";
    afficherEtatBouteille(flacorine);

    std::cout << "\nEtape 1";
    remplirEtDire(flacorine, 2.0F);

    std::cout << "\nEtape 2";
    ouvrirBouteille(flacorine);
    remplirEtDire(flacorine, 2.0F);

    std::cout << "\nEtape 3";
    viderEtDire(flacorine, 2.5F);

    std::cout << "\nEtape 4";
    viderEtDire(flacorine, 1.5F);

    std::cout << "\nEtape 5";
    fermerBouteille(flacorine);
    afficherEtatBouteille(flacorine);

    // Set directly on purpose: the set-up would have corrected it to 1.
    flacorine.volumeMax = -5.0F;
    std::cout << "Volume de la bouteille " << flacorine.volumeMax << std::endl;

    // A transcript that did not reach its destination is a failure, not a
    // success: say so on the error stream and in the exit status.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "flacorine: erreur d'\303\251criture sur la sortie standard\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
