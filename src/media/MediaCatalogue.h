#pragma once
#include <string>

// The addresses of the web catalogues: the profile's Settings/PictureCatalogue and
// Settings/RingtoneCatalogue, by default the pages "/t610/logo.asp" and "/t610/ringtone.asp" of the
// maker's web site.
std::string PictureCatalogueUrl();
std::string RingtoneCatalogueUrl();
