#pragma once
#include <string>

namespace platform {

// Earlier versions wrote the catalogue's cache and the studio's shared files into the
// user's documents and home folders (Place::OldDocuments, Place::OldHome). What they left
// there is read once, by the first run that finds it, and taken into the new places; the
// old places are never written, and later runs leave them alone. Each reader names what
// it took ("installedGames", "catalogue", ...), kept as a mark in the app's storage.
bool oldPlacesRead(const std::string& what);
// False when the mark could not be written (the old places are then read again next run).
bool markOldPlacesRead(const std::string& what);

}  // namespace platform
