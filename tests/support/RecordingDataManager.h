// A data manager for tests: records every request it receives and answers from a table.
//
// A request is summed up as "Function(p1,p2) game@turn"; setting requests as
// "ReadRegistry(name)" and "WriteRegistry(name=value)". An answer set for "Function(p1,p2)"
// serves that request in every game and turn; one set for the whole summary serves only it.
#pragma once

#include "framework/Framework.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> KeyList;

class CRecordingDataManager
{
public:
    // The one instance; its entry point is a plain function, as a host's is.
    static CRecordingDataManager& Get();
    static void Callback(CMapStringToString& map);
    // The entry point's address as decimal text, as a host passes it under "DataManager".
    static std::string Address();

    void Reset();
    void Answer(const std::string& strRequest, const KeyList& answer);
    void SetSetting(const std::string& strName, const std::string& strValue) { m_settings[strName] = strValue; }
    // Answers every setting request with this "LastError" (and still with the value, if any).
    void FailSettings(const std::string& strError) { m_strSettingsError = strError; }

    const std::vector<std::string>& Calls() const { return m_calls; }
    // Every request's keys in the order the map holds them, as it arrived.
    const std::vector<KeyList>& Requests() const { return m_requests; }
    const std::map<std::string, std::string>& Settings() const { return m_settings; }

    // Runs before the request is answered, e.g. to throw.
    std::function<void(CMapStringToString&)> m_onRequest;

private:
    void Handle(CMapStringToString& map);

    std::vector<std::string> m_calls;
    std::vector<KeyList> m_requests;
    std::map<std::string, KeyList> m_answers;
    std::map<std::string, std::string> m_settings;
    std::string m_strSettingsError;
};

// The keys of a map in its order.
KeyList KeysOf(const CMapStringToString& map);
