// A dialog made from a template: its controls, data exchange, initialisation and OK.
#pragma once

#include "CWnd.h"

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // Creates the dialog modeless, as a child of pParentWnd, from template nIDTemplate.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Sets the controls from the bound variables.
    virtual BOOL OnInitDialog();

    UINT m_nIDHelp;

protected:
    // Takes the controls into the bound variables and ends the dialog.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CWnd* m_pParentWnd;
    int m_nModalResult = -1;
};
