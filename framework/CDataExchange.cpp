/*
 * Copies a check box's state to or from an int, in the direction m_bSaveAndValidate gives.
 */
#include "CDataExchange.h"

#include "CException.h"
#include "CWnd.h"

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    // Checked before either direction, so value is untouched when this throws.
    if (!pDX->m_pDlgWnd->GetDlgItem(nIDC))
        throw CException("DDX_Check: no such control");
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
    else
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, static_cast<UINT>(value));
}
