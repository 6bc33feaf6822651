// What dialogs do alike on every platform: initialisation, OK and Cancel.
#include "CDialog.h"

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // If the exchange fails, the dialog stays open and no result is stored.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Only stores the result and hides the window; the window itself lives until it is destroyed, at
// the latest by the destructor.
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
        // The low word holds the command's identifier; the high word is masked off.
        if ((wParam & 0xFFFF) == IDOK)
            OnOK();
        else if ((wParam & 0xFFFF) == IDCANCEL)
            OnCancel();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
