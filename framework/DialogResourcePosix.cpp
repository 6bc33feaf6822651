/*
 * Finds the loaded module that holds an address through dladdr, and fills dialog templates from
 * registered descriptions looked up by module and id.
 */
#include "DialogTemplate.h"

#include <dlfcn.h>

HINSTANCE AfxGetModuleOf(const void* pAddress)
{
    Dl_info info;
    if (!pAddress || ::dladdr(pAddress, &info) == 0)
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

BOOL AfxLoadDialogTemplate(HINSTANCE hModule, UINT nID, CDialogTemplateData& data)
{
    const DLGTEMPLATEDESC* pDesc = AfxFindRegisteredTemplate(hModule, nID);
    if (!pDesc)
        return FALSE;
    AfxTemplateFromDescription(*pDesc, data);
    return TRUE;
}
