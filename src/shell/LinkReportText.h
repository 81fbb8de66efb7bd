#pragma once
// What the user is told about the phone link's connection: the status text while it connects and
// the box when it fails. Hosts call it from their ReportLink.
#include "host/Host.h"

void SayLinkReport(LinkReport report, unsigned long error);
