#include "DialogTemplate.h"

#include <algorithm>
#include <vector>

namespace {

// Newest first, so that the module loaded last wins an id that two modules use.
std::vector<const DLGTEMPLATEDESC*>& Templates()
{
    static std::vector<const DLGTEMPLATEDESC*> s_templates;
    return s_templates;
}

} // namespace

const DLGTEMPLATEDESC* AfxFindDialogTemplate(UINT nID)
{
    for (const DLGTEMPLATEDESC* pTemplate : Templates())
        if (pTemplate->nID == nID)
            return pTemplate;
    return nullptr;
}

CDialogTemplateRegistrar::CDialogTemplateRegistrar(const DLGTEMPLATEDESC& dlgTemplate) : m_template(dlgTemplate)
{
    Templates().insert(Templates().begin(), &m_template);
}

CDialogTemplateRegistrar::~CDialogTemplateRegistrar()
{
    auto& templates = Templates();
    templates.erase(std::remove(templates.begin(), templates.end(), &m_template), templates.end());
}
