/*
 * Keeps one process-wide list of portable dialog templates, each paired with the module whose
 * memory holds it, and turns a description into the data a dialog is built from. A registrar adds
 * its entry when constructed and takes it out when destroyed. The list and the registrar hold only
 * the description's address, so the description must outlive both.
 */
#include "DialogTemplate.h"

#include <algorithm>
#include <utility>

namespace {

typedef std::pair<HINSTANCE, const DLGTEMPLATEDESC*> CRegistered;

std::vector<CRegistered>& Templates()
{
    // Made on first use, so a registrar that is a static object in another source file can run
    // before this one's statics are set up.
    static std::vector<CRegistered> s_templates;
    return s_templates;
}

} // namespace

const DLGTEMPLATEDESC* AfxFindRegisteredTemplate(HINSTANCE hModule, UINT nID)
{
    for (const CRegistered& registered : Templates())
        if (registered.first == hModule && registered.second->nID == nID)
            return registered.second;
    return nullptr;
}

void AfxTemplateFromDescription(const DLGTEMPLATEDESC& desc, CDialogTemplateData& data)
{
    data = CDialogTemplateData();
    data.nID = desc.nID;
    data.wLanguage = desc.wLanguage;
    data.dwStyle = desc.dwStyle;
    data.cx = desc.cx;
    data.cy = desc.cy;
    data.strFaceName = desc.pszFaceName;
    data.wPointSize = desc.wPointSize;
    for (int i = 0; i < desc.nItems; ++i) {
        const DLGITEMDESC& item = desc.pItems[i];
        CDialogTemplateData::CItem copy;
        copy.nID = item.nID;
        copy.strClass = item.pszClass;
        copy.strText = item.pszText;
        copy.dwStyle = item.dwStyle;
        copy.x = item.x;
        copy.y = item.y;
        copy.cx = item.cx;
        copy.cy = item.cy;
        data.items.push_back(copy);
    }
}

CDialogTemplateRegistrar::CDialogTemplateRegistrar(const DLGTEMPLATEDESC& dlgTemplate) : m_template(dlgTemplate)
{
    Templates().emplace_back(AfxGetModuleOf(&dlgTemplate), &m_template);
}

CDialogTemplateRegistrar::~CDialogTemplateRegistrar()
{
    auto& templates = Templates();
    templates.erase(std::remove_if(templates.begin(), templates.end(),
                                   [this](const CRegistered& registered) { return registered.second == &m_template; }),
                    templates.end());
}
