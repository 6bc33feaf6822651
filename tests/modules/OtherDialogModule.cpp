// Another module in the host's process with a dialog template of its own under the id the options
// page uses, and different controls.
#include "framework/Framework.h"

namespace {

const DLGITEMDESC g_items[] = {
    {3000, "Static", "Another module's label", WS_CHILD | WS_VISIBLE, 1, 1, 50, 8},
    {3010, "Button", "Another module's box", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE, 1, 12, 50, 10},
};

const DLGTEMPLATEDESC g_template = {3000, 0, WS_CHILD, 60, 30, "Tahoma", 9, g_items, 2};
const CDialogTemplateRegistrar g_registrar(g_template);

class COtherPage : public CDialog
{
public:
    COtherPage() : CDialog(3000) {}
    ~COtherPage() override;
};

COtherPage::~COtherPage() = default;

} // namespace

extern "C" __attribute__((visibility("default"))) CDialog* CreateOtherDialog(CWnd* pParent)
{
    auto* pPage = new COtherPage;
    if (!pPage->Create(3000, pParent)) {
        delete pPage;
        return nullptr;
    }
    return pPage;
}

extern "C" __attribute__((visibility("default"))) void DestroyOtherDialog(CDialog* pPage)
{
    delete pPage;
}
