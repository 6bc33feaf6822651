// Two modules in one process with a dialog template of the same id: each dialog is built from the
// template of its own module, whichever was loaded last, and unloading one leaves the other's.
#ifndef _WIN32
#include "PluginTest.h"
#include "TestConfigWindow.h"

#include <dlfcn.h>

namespace {

std::vector<std::string> Controls(CWnd* pDialog)
{
    std::vector<std::string> controls;
    for (CWnd* p = pDialog->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        CString strText;
        p->GetWindowText(strText);
        controls.push_back(std::to_string(p->GetDlgCtrlID()) + " " + strText.Str());
    }
    return controls;
}

// The options page the module adds to a configuration window.
CDialog* OptionsPage(CPluginModule& module, CTestConfigWindow& config)
{
    CMapStringToString map = config.CreateConfigMap();
    module.CreateConfig(map);
    return reinterpret_cast<CDialog*>(config.m_tree.GetItemData(config.m_tree.GetChildItem(config.m_hPlugins)));
}

const std::vector<std::string> OPTIONS = {"3000 Show races when war", "3001 Add race when encounter a ship",
                                          "3002 Add race when found a planet", "3003 Scan only \"InMemory\" turns"};

} // namespace

using TwoModulesTest = PluginTest;

TEST_F(TwoModulesTest, EachModuleBuildsItsDialogFromItsOwnTemplate)
{
    Initialize();
    void* hOther = ::dlopen(SIGHTLINES_OTHER_DIALOG_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(hOther, nullptr) << ::dlerror();
    auto pfnCreate = reinterpret_cast<CDialog* (*)(CWnd*)>(::dlsym(hOther, "CreateOtherDialog"));
    auto pfnDestroy = reinterpret_cast<void (*)(CDialog*)>(::dlsym(hOther, "DestroyOtherDialog"));
    ASSERT_TRUE(pfnCreate && pfnDestroy);
    {
        CTestConfigWindow config;
        CDialog* pPage = OptionsPage(*m_module, config);
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(Controls(pPage), OPTIONS);
        EXPECT_EQ(pPage->GetFontFaceName(), "MS Sans Serif");

        CDialog* pOther = pfnCreate(&config.m_frame);
        ASSERT_NE(pOther, nullptr);
        EXPECT_EQ(Controls(pOther), (std::vector<std::string>{"3000 Another module's label", "3010 Another module's box"}));
        EXPECT_EQ(pOther->GetFontFaceName(), "Tahoma");
        pfnDestroy(pOther);
    }
    ::dlclose(hOther);
    CTestConfigWindow config;
    CDialog* pPage = OptionsPage(*m_module, config);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Controls(pPage), OPTIONS);
}
#endif
