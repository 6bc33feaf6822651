// A dialog made from a template: its controls, data exchange, initialisation and OK.
#pragma once

#include "CWnd.h"

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}
    // Destroyed while still a dialog: its messages reach its own procedure to the end.
    ~CDialog() override;

    // Creates the dialog modeless, as a child of pParentWnd, from template nIDTemplate of the module
    // that holds the dialog's code.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // The font and language of the template the dialog was made from.
    const CString& GetFontFaceName() const { return m_strFaceName; }
    unsigned short GetFontPointSize() const { return m_wPointSize; }
    unsigned short GetLanguage() const { return m_wLanguage; }
    // Sets the controls from the bound variables.
    virtual BOOL OnInitDialog();
    // Dialog units of the template to the window's pixels (as they are, where nothing is drawn).
    void MapDialogRect(LPRECT lpRect) const;

    UINT m_nIDHelp;

protected:
    // Takes the controls into the bound variables and ends the dialog.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CWnd* m_pParentWnd;
    int m_nModalResult = -1;

private:
    CString m_strFaceName;
    unsigned short m_wPointSize = 0;
    unsigned short m_wLanguage = 0;
};
