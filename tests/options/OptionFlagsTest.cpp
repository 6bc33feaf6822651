/*
 * Stores a flags setting, starts the plug-in and closes it again, then judges how the text was
 * read by the four digits written back, for whole, short, overlong, odd and unreadable values.
 */
#include "PluginTest.h"

TEST_F(PluginTest, StoredFlagsAreReadAtStartAndWrittenAtClose)
{
    struct Case
    {
        const char* pszStored; // NULL: no stored value
        const char* pszWritten;
    };
    // Only a 0 clears a position and any other character sets it, so "1x0 " gives 1101. Characters
    // past the fourth are ignored: 00001 gives 0000.
    const Case cases[] = {
        {nullptr, "1111"}, {"", "1111"},    {"0000", "0000"}, {"0101", "0101"}, {"1x0 ", "1101"},
        {"11110", "1111"}, {"00001", "0000"}, {"1", "1111"},  {"0", "0111"},    {"00", "0011"},
        {"000", "0001"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.pszStored)
            m_dm.SetSetting("Sightlines\\flags", c.pszStored);
        Initialize();
        m_module->OnClose();
        EXPECT_EQ(TakeCalls(), Calls{std::string("WriteRegistry(Sightlines\\flags=") + c.pszWritten + ")"})
            << (c.pszStored ? c.pszStored : "(none)");
        TearDown();
    }
}

// Read over flags that are clear, a value cut short sets the position at its end, as its terminator
// would, and leaves those past it as they were.
TEST_F(PluginTest, ShortStoredFlagsSetThePositionAtTheirEnd)
{
    const std::pair<const char*, const char*> cases[] = {{"0", "0100"}, {"00", "0010"}, {"000", "0001"}, {"", "0000"}};
    for (const auto& c : cases) {
        SetUp();
        m_dm.SetSetting("Sightlines\\flags", "0000");
        Initialize();
        m_module->OnClose();
        TakeCalls();
        m_dm.SetSetting("Sightlines\\flags", c.first);
        // The same module is started a second time without a new SetUp, so this read finds the
        // flags clear from the first one and not at their defaults.
        Initialize();
        m_module->OnClose();
        EXPECT_EQ(TakeCalls(), Calls{std::string("WriteRegistry(Sightlines\\flags=") + c.second + ")"}) << c.first;
        TearDown();
    }
}

TEST_F(PluginTest, FailedSettingReadKeepsTheDefaults)
{
    m_dm.SetSetting("Sightlines\\flags", "0000");
    m_dm.FailSettings("access denied");
    Initialize();
    // The failure ends before the close, so the value written shows what the flags held after the
    // failed read.
    m_dm.FailSettings("");
    m_module->OnClose();
    EXPECT_EQ(TakeCalls(), Calls{"WriteRegistry(Sightlines\\flags=1111)"});
}
