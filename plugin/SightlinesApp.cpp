#include "SightlinesApp.h"

#include "filter/MenuDeclaration.h"
#include "options/OptionFlags.h"

#include <vector>

namespace {

const char RACE_FILE[] = FX_PATH_SEPARATOR "PLUGINS" FX_PATH_SEPARATOR "Sightlines.ini";

// The process's current directory, asked for as the platform answers: into a buffer of 256 bytes
// first, then into one of exactly the size it reports. Empty when it cannot be had.
CString CurrentDirectory()
{
    char buffer[256];
    DWORD nLength = FxGetCurrentDirectory(sizeof buffer, buffer);
    if (nLength == 0)
        return CString();
    if (nLength <= sizeof buffer)
        return CString(buffer, static_cast<int>(nLength));
    std::vector<char> large(nLength);
    DWORD nSecond = FxGetCurrentDirectory(nLength, large.data());
    return nSecond == 0 || nSecond >= nLength ? CString() : CString(large.data(), static_cast<int>(nSecond));
}

} // namespace

namespace {

// Start-up and shut-down steps do not take each other down: whatever one raises, the next still runs.
template <typename Fn>
void RunStep(Fn fn)
{
    try {
        fn();
    } catch (...) {
    }
}

} // namespace

void CSightlinesApp::OnInitialize(CMapStringToString& map)
{
    RunStep([&] { CPlugInApp::OnInitialize(map); });
    RunStep([&] {
        // Without a current directory there is no place for the race file: it is neither read nor written.
        CString strDirectory = CurrentDirectory();
        m_strIniPath = strDirectory.IsEmpty() ? CString() : strDirectory + RACE_FILE;
        m_games.Load(m_strIniPath);
    });
    RunStep([&] { ReadOptionFlags(*this); });
    DeclareMenu(map);
}

void CSightlinesApp::OnClose()
{
    RunStep([&] { m_games.Save(m_strIniPath); });
    WriteOptionFlags(*this);
}

void CSightlinesApp::OnAbout(CMapStringToString& map)
{
    map.SetAt("Name", "Sightlines");
    map.SetAt("Author", "Emberquill");
    map.SetAt("Version", "v.1.3.1");
    map.SetAt("Date", "03/10/1999");
    // Windows-1251.
    map.SetAt("Description",
              "\xce\xe3\xf0\xe0\xed\xe8\xf7\xe5\xed\xe8\xe5 \xe2\xe8\xe4\xe8\xec\xee\xf1\xf2\xe8 \xf0\xe0\xf1\r\n"
              "\xd2\xee\xeb\xfc\xea\xee \xf2\xe5, \xea\xee\xe3\xee \xf3\xe6\xe5 \xe2\xf1\xf2\xf0\xe5\xf7\xe0\xeb\r\n"
              "\xc8\xe3\xf0\xee\xea\xe0\xec match77 \xef\xee\xf1\xe2\xff\xf9\xe0\xe5\xf2\xf1\xff...");
}
