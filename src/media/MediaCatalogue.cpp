/*
 * Each address is read from the profile's settings at every call.
 */
#include "media/MediaCatalogue.h"

#include "host/Settings.h"

std::string PictureCatalogueUrl()
{
    return Settings::PictureCatalogue();
}

std::string RingtoneCatalogueUrl()
{
    return Settings::RingtoneCatalogue();
}
