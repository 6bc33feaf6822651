// Dialog templates from a module's compiled resources: the binary DIALOG template, parsed.
#include "DialogTemplate.h"

#include "WindowText.h"

#include <string>
#include <windows.h>

namespace {

// Reads the binary template, every read checked against its end.
class CTemplateReader
{
public:
    // Keeps pointers into the caller's data, which must outlive the reader.
    CTemplateReader(const BYTE* pData, DWORD nSize) : m_p(pData), m_pEnd(pData + nSize) {}

    bool Word(WORD& w)
    {
        // Compares the bytes left, so no pointer is formed past the end. A failure is remembered
        // in m_bOk and the position stays put.
        if (m_pEnd - m_p < 2)
            return m_bOk = false;
        // Put together byte by byte, so the data needn't be aligned: 34 12 in hex reads as 0x1234.
        w = static_cast<WORD>(m_p[0] | (m_p[1] << 8));
        m_p += 2;
        return true;
    }
    bool Dword(DWORD& dw)
    {
        WORD lo = 0, hi = 0;
        if (!Word(lo) || !Word(hi))
            return false;
        dw = lo | (static_cast<DWORD>(hi) << 16);
        return true;
    }
    bool Short(short& n)
    {
        WORD w = 0;
        if (!Word(w))
            return false;
        n = static_cast<short>(w);
        return true;
    }
    // A zero-terminated UTF-16 string, in the code page of the module's texts.
    bool Text(CString& str)
    {
        std::wstring wide;
        // Stops at the terminator or at a failed read; m_bOk tells the two apart afterwards.
        for (WORD w = 0; Word(w) && w != 0;)
            wide += static_cast<wchar_t>(w);
        if (!m_bOk)
            return false;
        str = WindowTextFromWide(wide);
        return true;
    }
    // A string, or 0xFFFF and an ordinal (nOrdinal is then set and the string left empty).
    bool TextOrOrdinal(CString& str, WORD& nOrdinal)
    {
        const BYTE* pStart = m_p;
        WORD w = 0;
        nOrdinal = 0;
        if (!Word(w))
            return false;
        // After an ordinal the string is left as it was. For a string nOrdinal stays 0, so callers
        // can test it to see which they got.
        if (w == 0xFFFF)
            return Word(nOrdinal);
        // The word just read was the string's first character, so step back and read it again.
        m_p = pStart;
        return Text(str);
    }
    void AlignToDword(const BYTE* pBase)
    {
        // Counted from the template's start, not from the memory address: offset 30 moves to 32.
        // At the end of the data it just stops, and the next read fails.
        while ((m_p - pBase) % 4 != 0 && m_p < m_pEnd)
            ++m_p;
    }
    bool Skip(WORD nBytes)
    {
        if (m_pEnd - m_p < nBytes)
            return m_bOk = false;
        m_p += nBytes;
        return true;
    }

private:
    const BYTE* m_p;
    const BYTE* m_pEnd;
    bool m_bOk = true;
};

// The predefined control classes of a template's ordinals.
const char* ClassOfAtom(WORD nAtom)
{
    switch (nAtom) {
    case 0x0080:
        return "Button";
    case 0x0081:
        return "Edit";
    case 0x0082:
        return "Static";
    case 0x0083:
        return "ListBox";
    case 0x0084:
        return "ScrollBar";
    case 0x0085:
        return "ComboBox";
    default:
        // Any other ordinal gives an empty class name.
        return "";
    }
}

BOOL CALLBACK FirstLanguage(HMODULE, LPCSTR, LPCSTR, WORD wLanguage, LONG_PTR lParam)
{
    *reinterpret_cast<WORD*>(lParam) = wLanguage;
    // Ends the enumeration, so the first language found is the one kept.
    return FALSE;
}

} // namespace

HINSTANCE AfxGetModuleOf(const void* pAddress)
{
    HMODULE hModule = nullptr;
    if (!pAddress || !::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                           static_cast<LPCSTR>(pAddress), &hModule))
        return nullptr;
    return hModule;
}

const void* AfxLockDialogResource(HINSTANCE hModule, UINT nID, DWORD* pnSize, unsigned short* pwLanguage)
{
    if (!hModule)
        return nullptr;
    // Still 0xFFFF after the call if no language was listed, which means there is no such dialog.
    WORD wLanguage = 0xFFFF;
    ::EnumResourceLanguagesA(hModule, reinterpret_cast<LPCSTR>(RT_DIALOG), MAKEINTRESOURCEA(nID), FirstLanguage,
                             reinterpret_cast<LONG_PTR>(&wLanguage));
    if (wLanguage == 0xFFFF)
        return nullptr;
    // Asks for exactly the language found, so the data and the reported language agree.
    HRSRC hResource = ::FindResourceExA(hModule, reinterpret_cast<LPCSTR>(RT_DIALOG), MAKEINTRESOURCEA(nID), wLanguage);
    HGLOBAL hData = hResource ? ::LoadResource(hModule, hResource) : nullptr;
    // The memory belongs to the module: it isn't freed, and it lasts while the module stays
    // loaded.
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    if (pnSize)
        *pnSize = pData ? ::SizeofResource(hModule, hResource) : 0;
    if (pwLanguage)
        *pwLanguage = wLanguage;
    return pData;
}

BOOL AfxLoadDialogTemplate(HINSTANCE hModule, UINT nID, CDialogTemplateData& data)
{
    DWORD nSize = 0;
    WORD wLanguage = 0;
    const BYTE* pBase = static_cast<const BYTE*>(AfxLockDialogResource(hModule, nID, &nSize, &wLanguage));
    if (!pBase)
        return FALSE;
    CTemplateReader reader(pBase, nSize);
    // Filled apart from data, so a template that breaks off halfway leaves the caller's copy
    // untouched.
    CDialogTemplateData result;
    result.nID = nID;
    result.wLanguage = wLanguage;
    DWORD dwExStyle = 0;
    WORD nItems = 0, nOrdinal = 0;
    short x = 0, y = 0;
    CString strMenu, strClass, strTitle;
    if (!reader.Dword(result.dwStyle) || !reader.Dword(dwExStyle))
        return FALSE;
    // An extended template (DIALOGEX) begins with version 1 and signature 0xFFFF.
    if (result.dwStyle == 0xFFFF0001)
        return FALSE;
    // The reads must follow the binary layout exactly. Position, menu and window class aren't
    // kept, but they have to be read to reach the fields after them.
    if (!reader.Word(nItems) || !reader.Short(x) || !reader.Short(y) || !reader.Short(result.cx) ||
        !reader.Short(result.cy) || !reader.TextOrOrdinal(strMenu, nOrdinal) ||
        !reader.TextOrOrdinal(strClass, nOrdinal) || !reader.Text(strTitle))
        return FALSE;
    // Point size and face name are present only with DS_SETFONT; reading them without it would eat
    // into the first control.
    if ((result.dwStyle & DS_SETFONT) && (!reader.Word(result.wPointSize) || !reader.Text(result.strFaceName)))
        return FALSE;
    for (WORD i = 0; i < nItems; ++i) {
        // Each control's record starts on a four-byte boundary.
        reader.AlignToDword(pBase);
        CDialogTemplateData::CItem item;
        // nExtra is the byte length of the control's creation data, which is skipped to reach the
        // next record.
        WORD nId = 0, nClassAtom = 0, nTextOrdinal = 0, nExtra = 0;
        if (!reader.Dword(item.dwStyle) || !reader.Dword(dwExStyle) || !reader.Short(item.x) || !reader.Short(item.y) ||
            !reader.Short(item.cx) || !reader.Short(item.cy) || !reader.Word(nId) ||
            !reader.TextOrOrdinal(item.strClass, nClassAtom) || !reader.TextOrOrdinal(item.strText, nTextOrdinal) ||
            !reader.Word(nExtra) || !reader.Skip(nExtra))
            return FALSE;
        item.nID = nId;
        // A control class given as an ordinal left strClass empty, so its name is filled in here.
        // A text given as an ordinal stays empty.
        if (nClassAtom)
            item.strClass = ClassOfAtom(nClassAtom);
        result.items.push_back(item);
    }
    data = result;
    return TRUE;
}
