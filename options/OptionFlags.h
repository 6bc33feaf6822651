// The four option switches, 0 or 1, all on when the library is loaded.
#pragma once

class CPlugInApp;

extern int g_bShowWarRaces;
extern int g_bAddOnShip;
extern int g_bAddOnPlanet;
extern int g_bInMemoryOnly;

// From the host's setting "Sightlines\flags"; an empty or missing value keeps the flags as they are.
void ReadOptionFlags(CPlugInApp& app);
void WriteOptionFlags(CPlugInApp& app);
