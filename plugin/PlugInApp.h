// What the host hands every plug-in at start-up, one hook per host event, and the requests to the host.
#pragma once

#include "DataManagerProc.h"
#include "framework/Framework.h"

class CPlugInApp : public CWinApp
{
public:
    CPlugInApp() : CWinApp(nullptr) {}

    virtual void OnLoad() {}
    // Reads "MainFrame", "DataManager", "EventMask" and "MainFramePtr"; an absent key keeps its field.
    virtual void OnInitialize(CMapStringToString& map);
    virtual void OnClose() {}
    virtual void OnGameOpened(CMapStringToString&) {}
    virtual void OnGamesListModified(CMapStringToString&) {}
    virtual void OnTurnChanged(CMapStringToString&) {}
    virtual void OnReportLoaded(CMapStringToString&) {}
    virtual void OnUserCommand(CMapStringToString&) {}
    virtual void OnSelectionChanged(CMapStringToString&) {}
    virtual void OnAbout(CMapStringToString&) {}
    virtual void OnTableColumns(CMapStringToString&, CStringArray&) {}
    // 1 shows the row, 0 hides it.
    virtual int OnTableFilter(CMapStringToString&, CStringArray&) { return 1; }
    virtual void CreateConfig(CMapStringToString&) {}
    virtual void OnOK(CMapStringToString&) {}

    // Empties reply, writes the request into it and calls the data manager; the answer is in reply.
    // Without a data manager nothing is sent and reply is left as it was.
    void CallDataManager(const CString& strGameName, DWORD nTurn, const CString& strFunction,
                         const CStringList& parameters, CMapStringToString& reply);
    // The stored setting, or empty when the host has none or reports an error.
    void ReadRegistry(const CString& strName, CString& strValue);
    void WriteRegistry(const CString& strName, const CString& strValue);

protected:
    int m_nEventMask = 0;
    int m_nMainFrame = 0;
    DataManagerProc m_pfnDataManager = nullptr;
    int m_nMainFramePtr = 0;
};
