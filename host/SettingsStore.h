// The host's settings: named texts in a JSON file in its home, replaced whole on every write.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

class CSettingsStore
{
public:
    // Throws std::runtime_error when the file exists but cannot be read.
    explicit CSettingsStore(std::string strPath);

    bool Read(const std::string& strName, std::string& strValue) const;
    // False, with the file as it was, when it cannot be written; LastError then says why.
    bool Write(const std::string& strName, const std::string& strValue);
    const std::string& Path() const { return m_strPath; }
    const std::string& LastError() const { return m_strError; }

private:
    std::string m_strPath;
    std::string m_strError;
    std::map<std::string, std::string> m_values; // UTF-8, as stored
};
