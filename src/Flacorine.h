#ifndef FLACORINE_FLACORINE_H
#define FLACORINE_FLACORINE_H

// One bottle: a plain record and the free functions that act on it.
// Call initialiserFlacorine before anything else; it leaves the bottle
// empty and closed.
struct Flacorine {
    float volumeMax;
    float volumeContenu;
    bool ouverte;
};

// Stores volumeMax as the capacity when it is >= 0; any other value,
// not-a-number included, becomes 1. Empties and closes the bottle.
void initialiserFlacorine(Flacorine& flacorine, float volumeMax);

// Fill and empty are carried out only on an open bottle and only for a
// finite, non-negative amount no greater than the free space (fill) or the
// content (empty). They return false and leave the record untouched
// otherwise.
bool viderBouteille(Flacorine& flacorine, float quantite);
bool remplirBouteille(Flacorine& flacorine, float quantite);

void ouvrirBouteille(Flacorine& flacorine);
void fermerBouteille(Flacorine& flacorine);

// Writes the state to standard output as three lines. The last line of a
// closed bottle has no line end, so whatever is written next continues it.
void afficherEtatBouteille(Flacorine& flacorine);

float getVolumeMax(Flacorine& flacorine);
float getVolumeContenu(Flacorine& flacorine);
bool isOuverte(Flacorine& flacorine);

#endif
