#include "CDialog.h"

#include "CException.h"
#include "DialogTemplate.h"

#include <memory>

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    const DLGTEMPLATEDESC* pTemplate = AfxFindDialogTemplate(nIDTemplate);
    if (!pTemplate)
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    RECT rect = {0, 0, pTemplate->cx, pTemplate->cy};
    if (!CWnd::Create("#32770", "", pTemplate->dwStyle & ~static_cast<DWORD>(WS_VISIBLE), rect, m_pParentWnd,
                      nIDTemplate))
        return FALSE;
    try {
        for (int i = 0; i < pTemplate->nItems; ++i) {
            const DLGITEMDESC& item = pTemplate->pItems[i];
            RECT rcItem = {item.x, item.y, item.x + item.cx, item.y + item.cy};
            auto pControl = std::make_unique<CWnd>();
            if (!pControl->Create(item.pszClass, item.pszText, item.dwStyle, rcItem, this, item.nID))
                throw CException("control not created");
            pControl.release()->SetAutoDelete();
        }
        SendMessage(WM_INITDIALOG);
    } catch (...) {
        DestroyWindow();
        throw;
    }
    if (pTemplate->dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    ShowWindow(SW_HIDE);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    if (message == WM_COMMAND) {
        if ((wParam & 0xFFFF) == IDOK)
            OnOK();
        else if ((wParam & 0xFFFF) == IDCANCEL)
            OnCancel();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
