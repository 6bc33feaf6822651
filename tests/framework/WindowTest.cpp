// The framework's windows: the system's own on Windows, simulated elsewhere, answering alike.
#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window whose procedure fails on one message.
class CFailingWnd : public CWnd
{
public:
    // nFailAgainOn: a message it fails on after, in words of its own.
    explicit CFailingWnd(UINT nFailOn = WM_USER, UINT nFailAgainOn = 0) : m_nFailOn(nFailOn), m_nFailAgainOn(nFailAgainOn) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nFailOn)
            throw std::runtime_error("failed in the procedure");
        if (message == m_nFailAgainOn && m_nFailAgainOn != 0)
            throw std::runtime_error("failed again");
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    UINT m_nFailOn, m_nFailAgainOn;
};

// A page whose start fails, from a template of this program's own: a resource on Windows.
#ifndef _WIN32
const DLGITEMDESC g_failingPageItems[] = {{4010, "Button", "Box", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE, 1, 1, 50, 10}};
const DLGTEMPLATEDESC g_failingPage = {4000, 0, WS_CHILD, 60, 30, "Tahoma", 9, g_failingPageItems, 1};
const CDialogTemplateRegistrar g_failingPageRegistrar(g_failingPage);
const DLGTEMPLATEDESC g_shownPage = {4001, 0, WS_CHILD | WS_VISIBLE, 60, 30, "Tahoma", 9, g_failingPageItems, 1};
const CDialogTemplateRegistrar g_shownPageRegistrar(g_shownPage);
#endif

class CFailingPage : public CDialog
{
public:
    CFailingPage() : CDialog(4000) {}

protected:
    BOOL OnInitDialog() override { throw std::runtime_error("the page failed to start"); }
};

// A page of this program's own: its templates are looked up in the module of its code.
class CPlainPage : public CDialog
{
public:
    explicit CPlainPage(UINT nTemplate, CWnd* pParent = nullptr) : CDialog(nTemplate, pParent) {}
    int Result() const { return m_nModalResult; }
    bool m_bVisibleAtInit = false;

protected:
    BOOL OnInitDialog() override
    {
        m_bVisibleAtInit = IsWindowVisible() != FALSE;
        return CDialog::OnInitDialog();
    }
};

} // namespace

TEST(WindowTest, APageThatFailsToStartLeavesNoWindow)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create("SightlinesTestWindow", "Parent", 0, {0, 0, 200, 100}, nullptr, 0));
    CFailingPage page;
    EXPECT_THROW(page.Create(4000, &parent), std::runtime_error);
    EXPECT_EQ(page.GetSafeHwnd(), nullptr);
    EXPECT_EQ(parent.GetWindow(GW_CHILD), nullptr);
}

// A page is shown as it is made only when its template says so; the options page waits for its host.
TEST(WindowTest, APageIsShownAsItsTemplateSays)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create("SightlinesTestWindow", "Parent", 0, {0, 0, 200, 100}, nullptr, 0));
    for (UINT nTemplate : {4000u, 4001u}) {
        CPlainPage page(nTemplate);
        ASSERT_TRUE(page.Create(nTemplate, &parent)) << nTemplate;
        EXPECT_EQ((page.GetStyle() & WS_VISIBLE) != 0, nTemplate == 4001u) << nTemplate;
        // Shown once it has started, as the system shows a dialog: never while it sets itself up.
        EXPECT_FALSE(page.m_bVisibleAtInit) << nTemplate;
        CWnd* pBox = page.GetDlgItem(4010);
        ASSERT_NE(pBox, nullptr) << nTemplate;
        EXPECT_NE(pBox->GetStyle() & WS_VISIBLE, 0u) << nTemplate;
    }
}

// A page is made from its own template or not at all, under the parent it was meant for when Create
// names none.
TEST(WindowTest, APageNeedsItsTemplateAndKeepsItsParent)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create("SightlinesTestWindow", "Parent", 0, {0, 0, 200, 100}, nullptr, 0));
    CPlainPage missing(4999);
    EXPECT_FALSE(missing.Create(4999, &parent));
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
    EXPECT_EQ(parent.GetWindow(GW_CHILD), nullptr);
    CPlainPage page(4000, &parent);
    ASSERT_TRUE(page.Create(4000, nullptr));
    EXPECT_EQ(page.GetParent(), &parent);
    EXPECT_EQ(parent.GetWindow(GW_CHILD), &page);
}

#ifdef _WIN32
// An extended template (DIALOGEX) is laid out otherwise: it is refused, not read as a plain one.
TEST(WindowTest, AnExtendedTemplateIsRefusedNotMisread)
{
    HINSTANCE hModule = ::GetModuleHandleW(nullptr);
    CDialogTemplateData data;
    ASSERT_TRUE(AfxLoadDialogTemplate(hModule, 4000, data));
    EXPECT_EQ(data.cx, 60);
    ASSERT_EQ(data.items.size(), 1u);
    // The box as the template has it: its id is what data exchange finds it by.
    const CDialogTemplateData::CItem& box = data.items[0];
    EXPECT_EQ(box.nID, 4010u);
    EXPECT_EQ(std::string(box.strClass.Str()), "Button");
    EXPECT_EQ(std::string(box.strText.Str()), "Box");
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.cx, box.cy}), std::vector<int>({1, 1, 50, 10}));
    // Each item of several, each read from where the one before it ends.
    ASSERT_TRUE(AfxLoadDialogTemplate(hModule, 4003, data));
    ASSERT_EQ(data.items.size(), 2u);
    EXPECT_EQ(data.items[1].nID, 4011u);
    EXPECT_EQ(std::string(data.items[1].strText.Str()), "\xc2\xf2\xee\xf0\xee\xe9 box"); // "Второй box"
    EXPECT_EQ(data.items[1].y, 12);
    EXPECT_FALSE(AfxLoadDialogTemplate(hModule, 4002, data));
    CWnd parent;
    ASSERT_TRUE(parent.Create("SightlinesTestWindow", "Parent", 0, {0, 0, 200, 100}, nullptr, 0));
    CPlainPage page(4002);
    EXPECT_FALSE(page.Create(4002, &parent));
    EXPECT_EQ(parent.GetWindow(GW_CHILD), nullptr);
}
#endif

// A box's click comes to its page as a command (BN_CLICKED, the high word, is 0): only OK and
// Cancel end the page, each with its result, and hide it, whether clicked or given by a key (the
// high word 1, as an accelerator sends it).
TEST(WindowTest, OnlyOkAndCancelEndAPage)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create("SightlinesTestWindow", "Parent", 0, {0, 0, 200, 100}, nullptr, 0));
    for (int nEnd : {IDOK, IDCANCEL})
        for (WPARAM nCode : {0, 1}) {
            CPlainPage page(4001);
            ASSERT_TRUE(page.Create(4001, &parent));
            page.SendMessage(WM_COMMAND, 4010 | (nCode << 16));
            EXPECT_NE(page.GetStyle() & WS_VISIBLE, 0u) << nEnd;
            EXPECT_EQ(page.Result(), -1) << nEnd;
            page.SendMessage(WM_COMMAND, static_cast<WPARAM>(nEnd) | (nCode << 16));
            EXPECT_EQ(page.GetStyle() & WS_VISIBLE, 0u) << nEnd << " " << nCode;
            EXPECT_EQ(page.Result(), nEnd) << nCode;
        }
}

TEST(WindowTest, AnErrorInAProcedureComesBackToTheSender)
{
    CFailingWnd wnd;
    ASSERT_TRUE(wnd.Create("SightlinesTestWindow", "Failing", 0, {0, 0, 100, 80}, nullptr, 0));
    EXPECT_THROW(wnd.SendMessage(WM_USER), std::runtime_error);
    // The window goes on answering after it.
    wnd.SetWindowText("still here");
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_EQ(strText, "still here");
#ifdef _WIN32
    // One that fails as it goes says so to the one that destroys it; failing twice, it tells the
    // first failure, from which the second followed.
    CFailingWnd dying(WM_DESTROY, WM_NCDESTROY);
    ASSERT_TRUE(dying.Create("SightlinesTestWindow", "Dying", 0, {0, 0, 100, 80}, nullptr, 0));
    try {
        dying.DestroyWindow();
        ADD_FAILURE() << "no failure told";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "failed in the procedure");
    }
    EXPECT_EQ(dying.GetSafeHwnd(), nullptr);
#endif
}

TEST(WindowTest, NoWindowOfAParentOrOwnerNotMade)
{
    CWnd parent;
    for (DWORD dwStyle : {static_cast<DWORD>(WS_CHILD), static_cast<DWORD>(0)}) {
        CWnd child;
        EXPECT_FALSE(child.Create("SightlinesTestWindow", "Child", dwStyle, {0, 0, 10, 10}, &parent, 1)) << dwStyle;
        EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    }
}

TEST(WindowTest, HandlesLeadToTheirObjectsWhileTheWindowsLive)
{
    CWnd frame;
    ASSERT_TRUE(frame.Create("SightlinesTestWindow", "Frame", 0, {10, 20, 310, 220}, nullptr, 0));
    CWnd* pChild = new CWnd;
    ASSERT_TRUE(pChild->Create("SightlinesTestWindow", "Child", WS_CHILD | WS_VISIBLE, {5, 6, 105, 56}, &frame, 7));
    HWND hChild = pChild->GetSafeHwnd();
    EXPECT_EQ(CWnd::FromHandle(frame.GetSafeHwnd()), &frame);
    EXPECT_EQ(CWnd::FromHandle(hChild), pChild);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    EXPECT_EQ(pChild->GetParent(), &frame);
    EXPECT_EQ(frame.GetWindow(GW_CHILD), pChild);
    EXPECT_EQ(frame.GetDlgItem(7), pChild);
    EXPECT_EQ(pChild->GetDlgCtrlID(), 7);
    EXPECT_EQ(pChild->GetClassName(), "SightlinesTestWindow");
    // A child stands where it was put in its parent.
    RECT rc;
    pChild->GetWindowRect(&rc);
    frame.ScreenToClient(&rc);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.top, 6);
    EXPECT_EQ(rc.right - rc.left, 100);
    EXPECT_EQ(rc.bottom - rc.top, 50);
    // The parent takes its children with it: their objects let go of their handles.
    frame.DestroyWindow();
    EXPECT_EQ(pChild->GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hChild), nullptr);
    delete pChild;
}

TEST(WindowTest, CheckBoxesExchangeTheirStateAndAMissingOneIsAnError)
{
    CWnd frame;
    ASSERT_TRUE(frame.Create("SightlinesTestWindow", "Frame", 0, {0, 0, 200, 100}, nullptr, 0));
    CWnd box;
    ASSERT_TRUE(box.Create("Button", "Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, {5, 5, 105, 20}, &frame, 4010));
    int nValue = 1;
    CDataExchange toBoxes(&frame, FALSE);
    DDX_Check(&toBoxes, 4010, nValue);
    EXPECT_EQ(frame.IsDlgButtonChecked(4010), 1u);
    frame.CheckDlgButton(4010, 0);
    CDataExchange fromBoxes(&frame, TRUE);
    DDX_Check(&fromBoxes, 4010, nValue);
    EXPECT_EQ(nValue, 0);
    // A box holds the states its style has: a two-state box given the third reads as ticked.
    CWnd threeState;
    ASSERT_TRUE(threeState.Create("Button", "Three", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, {5, 25, 105, 40}, &frame,
                                  4012));
    frame.CheckDlgButton(4012, BST_INDETERMINATE);
    frame.CheckDlgButton(4010, BST_INDETERMINATE);
    EXPECT_EQ(frame.IsDlgButtonChecked(4012), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(frame.IsDlgButtonChecked(4010), static_cast<UINT>(BST_CHECKED));
    int nThird = 0;
    DDX_Check(&fromBoxes, 4012, nThird);
    EXPECT_EQ(nThird, BST_INDETERMINATE);
    // A box the page lacks is an error, never an option read as unticked.
    nValue = 1;
    EXPECT_THROW(DDX_Check(&fromBoxes, 4011, nValue), CException);
    EXPECT_EQ(nValue, 1);
    // Asked directly, a box that is not there reads unticked, and ticking it changes nothing.
    frame.CheckDlgButton(4011, BST_CHECKED);
    EXPECT_EQ(frame.IsDlgButtonChecked(4011), 0u);
}

// One window per object: a second Create leaves the first window as it is; a second destroy does nothing.
TEST(WindowTest, AnObjectHoldsOneWindowAtATime)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.Create("SightlinesTestWindow", "First", 0, {0, 0, 100, 80}, nullptr, 0));
    HWND hFirst = wnd.GetSafeHwnd();
    EXPECT_FALSE(wnd.Create("SightlinesTestWindow", "Second", 0, {0, 0, 100, 80}, nullptr, 0));
    EXPECT_EQ(wnd.GetSafeHwnd(), hFirst);
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_EQ(strText, "First");
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
}

TEST(WindowTest, TextsKeepTheirWindows1251Letters)
{
    // "Тарханы", and the letters Ё and ё.
    const char* pszText = "\xd2\xe0\xf0\xf5\xe0\xed\xfb \xa8\xb8";
    CWnd wnd;
    ASSERT_TRUE(wnd.Create("SightlinesTestWindow", pszText, 0, {0, 0, 100, 80}, nullptr, 0));
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_EQ(strText, pszText);
    wnd.SetWindowText("\xc6\xf3\xea");
    wnd.GetWindowText(strText);
    EXPECT_EQ(strText, "\xc6\xf3\xea");
#ifdef _WIN32
    // As the system shows them, whatever its own code page.
    wchar_t wide[16] = {};
    ::GetWindowTextW(wnd.GetSafeHwnd(), wide, 16);
    EXPECT_EQ(std::wstring(wide), L"\u0416\u0443\u043a");
#endif
}

#ifdef _WIN32
TEST(WindowTest, AWindowMadeElsewhereIsNeverDestroyedThroughItsObject)
{
    CWnd frame;
    ASSERT_TRUE(frame.Create("SightlinesTestWindow", "Frame", 0, {0, 0, 100, 80}, nullptr, 0));
    HWND hControl = ::CreateWindowExW(0, L"STATIC", L"made elsewhere", WS_CHILD, 0, 0, 50, 20, frame.GetSafeHwnd(),
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(9)), nullptr, nullptr);
    ASSERT_NE(hControl, nullptr);
    CWnd* pControl = frame.GetDlgItem(9);
    ASSERT_NE(pControl, nullptr);
    EXPECT_FALSE(pControl->DestroyWindow());
    EXPECT_TRUE(::IsWindow(hControl));
}

// A window of another thread's, which only that thread may destroy: its object lets go of it, and
// it answers by its class's own procedure again.
TEST(WindowTest, AnotherThreadsWindowLetGoAnswersAsItsClassDoes)
{
    CWnd box;
    HANDLE hMade = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread owner([&] {
        bool bMade = box.Create("Button", "box", BS_AUTOCHECKBOX, {0, 0, 100, 20}, nullptr, 0);
        HWND hWnd = box.GetSafeHwnd();
        ::SetEvent(hMade);
        if (!bMade)
            return;
        // Its messages answered until the test is done with it.
        while (::MsgWaitForMultipleObjects(1, &hDone, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
        }
        ::DestroyWindow(hWnd);
    });
    ::WaitForSingleObject(hMade, INFINITE);
    HWND hBox = box.GetSafeHwnd();
    if (hBox) {
        EXPECT_FALSE(box.DestroyWindow());
        EXPECT_EQ(box.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(::IsWindow(hBox));
        ::SendMessageW(hBox, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(::SendMessageW(hBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    ::SetEvent(hDone);
    owner.join();
    ::CloseHandle(hMade);
    ::CloseHandle(hDone);
    ASSERT_NE(hBox, nullptr);
}
#endif
