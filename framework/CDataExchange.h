// Data exchange between a dialog's controls and the variables bound to them.
#pragma once

#include "AfxTypes.h"

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds check box nIDC to value: the box's state into value when saving, value into the box otherwise.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
