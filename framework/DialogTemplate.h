// Dialog templates as a module carries them, found by id when a dialog is created.
#pragma once

#include "AfxTypes.h"

struct DLGITEMDESC
{
    UINT nID;
    const char* pszClass;
    const char* pszText;
    DWORD dwStyle;
    short x, y, cx, cy;
};

struct DLGTEMPLATEDESC
{
    UINT nID;
    unsigned short wLanguage;
    DWORD dwStyle;
    short cx, cy;
    const char* pszFaceName;
    unsigned short wPointSize;
    const DLGITEMDESC* pItems;
    int nItems;
};

// The template registered under nID, or NULL.
const DLGTEMPLATEDESC* AfxFindDialogTemplate(UINT nID);

// Makes a module's template findable while the module is loaded.
class CDialogTemplateRegistrar
{
public:
    explicit CDialogTemplateRegistrar(const DLGTEMPLATEDESC& dlgTemplate);
    CDialogTemplateRegistrar(const CDialogTemplateRegistrar&) = delete;
    CDialogTemplateRegistrar& operator=(const CDialogTemplateRegistrar&) = delete;
    ~CDialogTemplateRegistrar();

private:
    const DLGTEMPLATEDESC& m_template;
};
