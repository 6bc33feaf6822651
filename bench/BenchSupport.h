// What the benchmarks share: a plug-in object to drive directly, and the ratio report.
#pragma once

#include "plugin/SightlinesApp.h"

#include <string>

// The plug-in with its protected parts in reach.
class CBenchApp : public CSightlinesApp
{
public:
    using CSightlinesApp::m_games;
    using CSightlinesApp::m_strGameName;
    using CSightlinesApp::m_strTurn;

    void Connect(DataManagerProc pfnDataManager)
    {
        CMapStringToString map;
        CString strAddress;
        strAddress.Format("%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pfnDataManager)));
        map.SetAt("DataManager", strAddress);
        CPlugInApp::OnInitialize(map);
    }
};

// Names each benchmark's baseline: "BM_X/arg" is compared with "BM_XBaseline/arg".
std::string BaselineOf(const std::string& strName);
