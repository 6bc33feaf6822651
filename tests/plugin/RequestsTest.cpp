/*
 * Checks how the base class of the plug-in turns calls into request maps for the data manager, and
 * what it leaves in the caller's reply or value. Connect hands over the recorder's address through
 * OnInitialize, as a host does; a test that skips it has an application without a host. The
 * recorder is shared by the tests, so SetUp resets it, while each test gets a new application.
 */
#include "PluginTest.h"
#include "plugin/PlugInApp.h"

namespace {

// The requests of the base class, with the recording data manager as the host's.
class CTestApp : public CPlugInApp
{
public:
    void Connect()
    {
        CMapStringToString map = MakeMap({{"DataManager", CRecordingDataManager::Address()}});
        OnInitialize(map);
    }
};

class RequestsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dm.Reset(); }
    CRecordingDataManager& m_dm = CRecordingDataManager::Get();
    CTestApp m_app;
};

} // namespace

TEST_F(RequestsTest, RequestCarriesItsKeysInOrder)
{
    m_app.Connect();
    CStringList parameters;
    parameters.AddTail("Planet");
    parameters.AddTail("12");
    CMapStringToString reply;
    // The turn is sent as an unsigned number: all bits set gives 4294967295, not -1.
    m_app.CallDataManager("G", 0xFFFFFFFF, "Get", parameters, reply);
    EXPECT_EQ(m_dm.Requests().back(), (KeyList{{"GameName", "G"},
                                               {"Turn", "4294967295"},
                                               {"Function", "Get"},
                                               {"Parameters.Count", "2"},
                                               {"Parameter.1", "Planet"},
                                               {"Parameter.2", "12"}}));
    // An empty list still sends its count, as 0, and no Parameter keys.
    parameters.RemoveAll();
    m_app.CallDataManager("", 7, "List", parameters, reply);
    EXPECT_EQ(m_dm.Requests().back(),
              (KeyList{{"GameName", ""}, {"Turn", "7"}, {"Function", "List"}, {"Parameters.Count", "0"}}));
}

TEST_F(RequestsTest, ReplyMapIsEmptiedBeforeEachRequest)
{
    m_app.Connect();
    m_dm.Answer("List(Planets)", {{"Count", "1"}, {"1", "12"}});
    CStringList parameters;
    parameters.AddTail("Planets");
    CMapStringToString reply;
    reply.SetAt("Stale", "x");
    m_app.CallDataManager("G", 1, "List", parameters, reply);
    // The request's own keys are GameName, Turn, Function, Parameters.Count and Parameter.1; a
    // sixth would be Stale, carried over from the caller.
    EXPECT_EQ(m_dm.Requests().back().size(), 5u);
    parameters.RemoveAll();
    parameters.AddTail("Races");
    // No answer is set for Races, so a Count found afterwards could only be left from the reply
    // before.
    m_app.CallDataManager("G", 1, "List", parameters, reply);
    CString strValue;
    EXPECT_FALSE(reply.Lookup("Count", strValue));
    EXPECT_FALSE(reply.Lookup("1", strValue));
}

TEST_F(RequestsTest, WithoutDataManagerNothingIsSentAndNothingChanges)
{
    CStringList parameters;
    CMapStringToString reply = MakeMap({{"Kept", "1"}});
    m_app.CallDataManager("G", 1, "List", parameters, reply);
    CString strValue("old");
    m_app.ReadRegistry("Sightlines\\flags", strValue);
    m_app.WriteRegistry("Sightlines\\flags", "0000");
    EXPECT_TRUE(m_dm.Calls().empty());
    EXPECT_EQ(KeysOf(reply), (KeyList{{"Kept", "1"}}));
    // The two calls differ without a host: the reply map is left as it was, but the setting's
    // value is emptied.
    EXPECT_EQ(strValue, "");
}

TEST_F(RequestsTest, SettingReadTakesTheValueOnlyWithoutError)
{
    m_app.Connect();
    CString strValue("old");
    m_app.ReadRegistry("Sightlines\\flags", strValue);
    EXPECT_EQ(strValue, "");
    EXPECT_EQ(m_dm.Requests().back(), (KeyList{{"Function", "ReadRegistry"}, {"Name", "Sightlines\\flags"}}));

    m_dm.SetSetting("Sightlines\\flags", "0101");
    m_app.ReadRegistry("Sightlines\\flags", strValue);
    EXPECT_EQ(strValue, "0101");

    // strValue still holds 0101 here, so the check shows that an error clears the old value.
    m_dm.FailSettings("no such key");
    m_app.ReadRegistry("Sightlines\\flags", strValue);
    EXPECT_EQ(strValue, "");
}
