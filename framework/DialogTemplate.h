// Dialog templates. Each module has its own: a dialog is built from the template of the module that
// holds its code, never from another module's, however many modules use the same id.
#pragma once

#include "AfxTypes.h"
#include "CString.h"

#include <vector>

// A template as portable code describes it.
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

// A template as a dialog is built from it, with its own copy of every text.
struct CDialogTemplateData
{
    struct CItem
    {
        UINT nID = 0;
        CString strClass;
        CString strText;
        DWORD dwStyle = 0;
        short x = 0, y = 0, cx = 0, cy = 0;
    };

    UINT nID = 0;
    unsigned short wLanguage = 0;
    DWORD dwStyle = 0;
    short cx = 0, cy = 0;
    CString strFaceName;
    unsigned short wPointSize = 0;
    std::vector<CItem> items;
};

// The module that holds the code or data at the address; NULL when none does.
HINSTANCE AfxGetModuleOf(const void* pAddress);

// The module's template nID: on Windows from the module's compiled dialog resource, elsewhere from
// the templates the module registered. FALSE when the module has none of that id.
BOOL AfxLoadDialogTemplate(HINSTANCE hModule, UINT nID, CDialogTemplateData& data);

#ifdef _WIN32
// The module's compiled template nID, in the first language it has it in, as the system reads it;
// NULL when the module has none.
const void* AfxLockDialogResource(HINSTANCE hModule, UINT nID, DWORD* pnSize = nullptr,
                                  unsigned short* pwLanguage = nullptr);
#endif

// The template nID that the module registered from its portable description, or NULL.
const DLGTEMPLATEDESC* AfxFindRegisteredTemplate(HINSTANCE hModule, UINT nID);
void AfxTemplateFromDescription(const DLGTEMPLATEDESC& desc, CDialogTemplateData& data);

// Registers a portable template for the module that holds it, while that module is loaded.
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
