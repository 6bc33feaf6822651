// The host's settings: named texts in a JSON file in its home. Saved as the race file is: under a
// lock, and merged with what another host wrote to the same file meanwhile.
#pragma once

#include "framework/FileSystem.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class CSettingsStore
{
public:
    // strPath as the framework takes it (in the system's code page on Windows). Throws
    // std::runtime_error when the file exists but cannot be read.
    explicit CSettingsStore(std::string strPath);

    bool Read(const std::string& strName, std::string& strValue) const;
    // False, with the file as it was, when it cannot be written; LastError then says why.
    bool Write(const std::string& strName, const std::string& strValue);
    // The path as it is shown, in UTF-8.
    const std::string& Path() const { return m_strShownPath; }
    const std::string& LastError() const { return m_strError; }
    // What the writes since the last call met that the user should hear of, though they went on.
    std::vector<std::string> TakeWarnings();

private:
    typedef std::map<std::string, std::string> Values;

    // The values of another host's save since this one read the file, taken in where they can be
    // trusted; values holds this session's and is merged in place.
    void TakeInTheirs(Values& values, const FX_FILE_ID* pNow, bool& bKeepReplaced);

    std::string m_strPath;
    std::string m_strShownPath;
    std::string m_strError;
    Values m_values; // UTF-8, as stored
    // The values as the file last held them, read or written by this session.
    Values m_base;
    FX_FILE_ID m_readId;
    bool m_bReadIdKnown = false;
};
