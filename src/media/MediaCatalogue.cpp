#include "media/MediaCatalogue.h"

#include "host/Host.h"
#include "media/HelpPage.h"

std::string PictureCatalogueUrl()
{
    return TheHost().GetProfileString("Settings", "PictureCatalogue", std::string("http://") + kMakerSite + "/t610/logo.asp");
}

std::string RingtoneCatalogueUrl()
{
    return TheHost().GetProfileString("Settings", "RingtoneCatalogue",
                                      std::string("http://") + kMakerSite + "/t610/ringtone.asp");
}
