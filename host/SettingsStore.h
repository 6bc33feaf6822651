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
    // False, with the file as it was, when it cannot be written.
    bool Write(const std::string& strName, const std::string& strValue);

private:
    std::string m_strPath;
    std::map<std::string, std::string> m_values; // UTF-8, as stored
};
