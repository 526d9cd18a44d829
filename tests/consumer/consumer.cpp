/*
 * Exits with success only if filling the opened bottle succeeds and exactly 2.0F reads back.
 */
#include "Flacorine.h"

#include <cstdlib>

int main()
{
    Flacorine flacorine{};
    initialiserFlacorine(flacorine, 3.0F);
    ouvrirBouteille(flacorine);
    const bool rempli = remplirBouteille(flacorine, 2.0F);
    return rempli && getVolumeContenu(flacorine) == 2.0F ? EXIT_SUCCESS : EXIT_FAILURE;
}
