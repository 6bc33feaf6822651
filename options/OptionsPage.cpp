/*
 * Ties each check box directly to its global option flag, so an exchange reads or writes the flags
 * themselves.
 */
#include "OptionsPage.h"

#include "OptionFlags.h"
#include "framework/CDataExchange.h"

void COptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SHOW_WAR_RACES, g_bShowWarRaces);
    DDX_Check(pDX, IDC_ADD_ON_SHIP, g_bAddOnShip);
    DDX_Check(pDX, IDC_ADD_ON_PLANET, g_bAddOnPlanet);
    DDX_Check(pDX, IDC_IN_MEMORY_ONLY, g_bInMemoryOnly);
}
