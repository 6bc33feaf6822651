// Resource ids. Plain defines: the Windows resource compiler reads this file too.
#pragma once

#define IDD_OPTIONS 3000

#define IDC_SHOW_WAR_RACES 3000
#define IDC_ADD_ON_SHIP 3001
#define IDC_ADD_ON_PLANET 3002
#define IDC_IN_MEMORY_ONLY 3003
