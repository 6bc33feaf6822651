// Real dialogs: made by the system's dialog manager from the compiled template of the module that
// holds the dialog's code, their controls the system's own.
#include "CDialog.h"

#include "CException.h"
#include "DialogTemplate.h"

INT_PTR CALLBACK FxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = nullptr;
    if (message == WM_INITDIALOG) {
        pWnd = reinterpret_cast<CDialog*>(lParam);
        pWnd->Attach(hWnd);
    } else {
        // What comes before WM_INITDIALOG (the font, say) is the dialog manager's alone.
        pWnd = AfxFindFrameworkWindow(hWnd);
        if (!pWnd)
            return FALSE;
    }
    LRESULT nResult = pWnd->Receive(message, wParam, lParam);
    // The dialog manager sets the focus where its procedure says TRUE, and does its own with the rest.
    return message == WM_INITDIALOG ? nResult : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    // The template of the module that holds this dialog's code: where its class's table of virtual
    // functions lies.
    HINSTANCE hModule = AfxGetModuleOf(*reinterpret_cast<void* const*>(this));
    CDialogTemplateData dlgTemplate;
    const void* pResource = AfxLockDialogResource(hModule, nIDTemplate);
    if (!pResource || !AfxLoadDialogTemplate(hModule, nIDTemplate, dlgTemplate))
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    m_strFaceName = dlgTemplate.strFaceName;
    m_wPointSize = dlgTemplate.wPointSize;
    m_wLanguage = dlgTemplate.wLanguage;
    HWND hWnd = ::CreateDialogIndirectParamW(hModule, static_cast<LPCDLGTEMPLATEW>(pResource),
                                             m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &FxDlgProc,
                                             reinterpret_cast<LPARAM>(this));
    try {
        AfxRaiseWindowException();
    } catch (...) {
        if (hWnd)
            DestroyWindow();
        throw;
    }
    return hWnd != nullptr;
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}
