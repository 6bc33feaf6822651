/*
 * Reads the host's start-up values and packs requests into string maps for its data manager. That
 * function's address comes as text in OnInitialize, and while it is null no request is sent. An
 * answer comes back in the map that carried the request.
 */
#include "PlugInApp.h"

void CPlugInApp::OnInitialize(CMapStringToString& map)
{
    CString strValue;
    if (map.Lookup("MainFrame", strValue))
        m_nMainFrame = FxAtoi(strValue);
    if (map.Lookup("DataManager", strValue))
        m_pfnDataManager = reinterpret_cast<DataManagerProc>(FxAtoAddress(strValue));
    if (map.Lookup("EventMask", strValue))
        m_nEventMask = FxAtoi(strValue);
    if (map.Lookup("MainFramePtr", strValue))
        m_nMainFramePtr = FxAtoi(strValue);
}

void CPlugInApp::CallDataManager(const CString& strGameName, DWORD nTurn, const CString& strFunction,
                                 const CStringList& parameters, CMapStringToString& reply)
{
    if (!m_pfnDataManager)
        return;
    // Keys left from an earlier answer would otherwise travel with this request.
    reply.RemoveAll();
    reply.SetAt("GameName", strGameName);
    reply.SetAt("Turn", FxUltoa(nTurn));
    reply.SetAt("Function", strFunction);
    reply.SetAt("Parameters.Count", FxUltoa(static_cast<unsigned long>(parameters.GetCount())));
    // Parameters are numbered from 1: a list holding just "Games" gives "Parameters.Count" = 1 and
    // "Parameter.1" = "Games".
    unsigned long k = 1;
    for (POSITION pos = parameters.GetHeadPosition(); pos; ++k)
        reply.SetAt("Parameter." + FxUltoa(k), parameters.GetNext(pos));
    m_pfnDataManager(reply);
}

void CPlugInApp::ReadRegistry(const CString& strName, CString& strValue)
{
    CMapStringToString map;
    map.SetAt("Function", "ReadRegistry");
    map.SetAt("Name", strName);
    // Emptied before the check below, so the caller's old text cannot pass for a stored setting.
    strValue.Empty();
    if (!m_pfnDataManager)
        return;
    m_pfnDataManager(map);
    CString strError;
    map.Lookup("LastError", strError);
    if (strError.IsEmpty())
        map.Lookup(strName, strValue);
}

void CPlugInApp::WriteRegistry(const CString& strName, const CString& strValue)
{
    CMapStringToString map;
    map.SetAt("Function", "WriteRegistry");
    map.SetAt("Name", strName);
    map.SetAt(strName, strValue);
    if (m_pfnDataManager)
        m_pfnDataManager(map);
}
