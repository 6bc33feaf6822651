/*
 * Acts as a data manager that logs each request and writes its answer into the same map. Callback
 * is a plain function, so it reaches the state through the single instance. Handle splits requests
 * into registry reads and writes, backed by m_settings, and other functions, answered from
 * m_answers. The instance lasts for the whole program, so Reset is needed to keep one test's state
 * from the next.
 */
#include "RecordingDataManager.h"

#include <cstdio>

CRecordingDataManager& CRecordingDataManager::Get()
{
    static CRecordingDataManager s_instance;
    return s_instance;
}

void CRecordingDataManager::Callback(CMapStringToString& map)
{
    Get().Handle(map);
}

std::string CRecordingDataManager::Address()
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llu",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&CRecordingDataManager::Callback)));
    return buffer;
}

void CRecordingDataManager::Reset()
{
    m_calls.clear();
    m_requests.clear();
    m_answers.clear();
    m_settings.clear();
    m_strSettingsError.clear();
    // A hook left set would outlive its test, along with any references it captured.
    m_onRequest = nullptr;
}

void CRecordingDataManager::Answer(const std::string& strRequest, const KeyList& answer)
{
    m_answers[strRequest] = answer;
}

KeyList KeysOf(const CMapStringToString& map)
{
    KeyList keys;
    CString strKey, strValue;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, strKey, strValue);
        keys.emplace_back(strKey.Str(), strValue.Str());
    }
    return keys;
}

void CRecordingDataManager::Handle(CMapStringToString& map)
{
    // The copy is taken first because the hook and the answers below change this same map.
    m_requests.push_back(KeysOf(map));
    CString strFunction, strName;
    map.Lookup("Function", strFunction);
    if (strFunction == "ReadRegistry" || strFunction == "WriteRegistry") {
        map.Lookup("Name", strName);
        std::string strName8 = strName.Str();
        if (strFunction == "ReadRegistry") {
            m_calls.push_back("ReadRegistry(" + strName8 + ")");
        } else {
            CString strValue;
            // The value sits under the setting's own name: Name=Color with Color=red is logged as
            // "WriteRegistry(Color=red)".
            map.Lookup(strName, strValue);
            m_calls.push_back("WriteRegistry(" + strName8 + "=" + strValue.Str() + ")");
            // A failing write is logged but not stored, so a later read still gives the old value.
            if (m_strSettingsError.empty())
                m_settings[strName8] = strValue.Str();
        }
        if (m_onRequest)
            m_onRequest(map);
        // Testing with count keeps operator[] from creating an empty setting, and leaves the map
        // without a value for an unknown name.
        if (strFunction == "ReadRegistry" && m_settings.count(strName8))
            map.SetAt(strName, m_settings[strName8].c_str());
        if (!m_strSettingsError.empty())
            map.SetAt("LastError", m_strSettingsError.c_str());
        return;
    }
    CString strGame, strTurn, strCount;
    map.Lookup("GameName", strGame);
    map.Lookup("Turn", strTurn);
    map.Lookup("Parameters.Count", strCount);
    std::string strRequest = strFunction.Str() + "(";
    // Parameters are numbered from 1: a count of 2 with "a" and "b" gives "F(a,b)" for function F.
    for (int k = 1; k <= FxAtoi(strCount); ++k) {
        CString strKey, strParameter;
        strKey.Format("Parameter.%d", k);
        map.Lookup(strKey, strParameter);
        strRequest += (k > 1 ? "," : "") + strParameter.Str();
    }
    strRequest += ")";
    std::string strSummary = strRequest + " " + strGame.Str() + "@" + strTurn.Str();
    m_calls.push_back(strSummary);
    if (m_onRequest)
        m_onRequest(map);
    // The full summary is tried first, so an answer for "F(a) G@5" wins over one for "F(a)". With
    // neither, the map goes back without an answer.
    auto it = m_answers.find(strSummary);
    if (it == m_answers.end())
        it = m_answers.find(strRequest);
    if (it == m_answers.end())
        return;
    for (const auto& key : it->second)
        map.SetAt(key.first.c_str(), key.second.c_str());
}
