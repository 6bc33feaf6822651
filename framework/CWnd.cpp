// What windows do alike on every platform: check boxes through their messages, data exchange, and
// the end of a window that goes with its parent.
#include "CWnd.h"

#include "CDataExchange.h"

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* pButton = GetDlgItem(nIDButton))
        pButton->SendMessage(BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* pButton = GetDlgItem(nIDButton);
    return pButton ? static_cast<UINT>(pButton->SendMessage(BM_GETCHECK)) : 0;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

void CWnd::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}
