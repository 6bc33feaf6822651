// The application framework, all of it.
#pragma once

#include "AfxTypes.h"
#include "CDataExchange.h"
#include "CDialog.h"
#include "CException.h"
#include "CMapStringToString.h"
#include "CStdioFile.h"
#include "CString.h"
#include "CStringArray.h"
#include "CStringList.h"
#include "CTreeCtrl.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "Decimal.h"
#include "DialogTemplate.h"
#include "FileSystem.h"
#include "WinDefs.h"
