// Simulated dialogs: the template's controls made as simulated windows, in its own units.
#include "CDialog.h"

#include "CException.h"
#include "DialogTemplate.h"

#include <memory>

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    // The template of the module that holds this dialog's code: where its class's table of virtual
    // functions lies.
    CDialogTemplateData dlgTemplate;
    if (!AfxLoadDialogTemplate(AfxGetModuleOf(*reinterpret_cast<void* const*>(this)), nIDTemplate, dlgTemplate))
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    RECT rect = {0, 0, dlgTemplate.cx, dlgTemplate.cy};
    if (!CWnd::Create("#32770", "", dlgTemplate.dwStyle & ~static_cast<DWORD>(WS_VISIBLE), rect, m_pParentWnd,
                      nIDTemplate))
        return FALSE;
    m_strFaceName = dlgTemplate.strFaceName;
    m_wPointSize = dlgTemplate.wPointSize;
    m_wLanguage = dlgTemplate.wLanguage;
    try {
        for (const CDialogTemplateData::CItem& item : dlgTemplate.items) {
            RECT rcItem = {item.x, item.y, item.x + item.cx, item.y + item.cy};
            auto pControl = std::make_unique<CWnd>();
            if (!pControl->Create(item.strClass, item.strText, item.dwStyle, rcItem, this, item.nID))
                throw CException("control not created");
            pControl.release()->SetAutoDelete();
        }
        SendMessage(WM_INITDIALOG);
    } catch (...) {
        DestroyWindow();
        throw;
    }
    if (dlgTemplate.dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::MapDialogRect(LPRECT) const
{
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}
