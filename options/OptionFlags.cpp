#include "OptionFlags.h"

#include "plugin/PlugInApp.h"

int g_bShowWarRaces = 1;
int g_bAddOnShip = 1;
int g_bAddOnPlanet = 1;
int g_bInMemoryOnly = 1;

namespace {

const char SETTING_NAME[] = "Sightlines\\flags";

// In the order of the characters of the stored value.
int* const g_flags[] = {&g_bShowWarRaces, &g_bAddOnShip, &g_bAddOnPlanet, &g_bInMemoryOnly};

} // namespace

void ReadOptionFlags(CPlugInApp& app)
{
    CString strValue;
    app.ReadRegistry(SETTING_NAME, strValue);
    if (strValue.IsEmpty())
        return;
    // A value cut short reads its end as set, as its terminator would; the flags past that keep theirs.
    int nLength = strValue.GetLength();
    for (int i = 0; i < 4 && i <= nLength; ++i)
        *g_flags[i] = i == nLength || strValue.GetAt(i) != '0' ? 1 : 0;
}

void WriteOptionFlags(CPlugInApp& app)
{
    CString strValue;
    strValue.Format("%lu%lu%lu%lu", static_cast<unsigned long>(g_bShowWarRaces),
                    static_cast<unsigned long>(g_bAddOnShip), static_cast<unsigned long>(g_bAddOnPlanet),
                    static_cast<unsigned long>(g_bInMemoryOnly));
    app.WriteRegistry(SETTING_NAME, strValue);
}
