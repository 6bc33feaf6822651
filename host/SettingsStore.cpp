#include "SettingsStore.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

CSettingsStore::CSettingsStore(std::string strPath) : m_strPath(std::move(strPath))
{
    std::ifstream file(m_strPath, std::ios::binary);
    if (!file)
        return;
    try {
        nlohmann::json document = nlohmann::json::parse(file);
        for (auto it = document.begin(); it != document.end(); ++it)
            m_values[it.key()] = it.value().get<std::string>();
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(m_strPath + ": not a settings file: " + error.what());
    }
}

bool CSettingsStore::Read(const std::string& strName, std::string& strValue) const
{
    auto it = m_values.find(strName);
    if (it == m_values.end())
        return false;
    strValue = it->second;
    return true;
}

bool CSettingsStore::Write(const std::string& strName, const std::string& strValue)
{
    std::map<std::string, std::string> values = m_values;
    values[strName] = strValue;
    std::string strText = nlohmann::json(values).dump(2) + "\n";
    std::string strTemp = m_strPath + ".tmp";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (!pFile)
        return false;
    bool bWritten = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size() &&
                    std::fflush(pFile) == 0 && ::fsync(fileno(pFile)) == 0;
    bWritten = std::fclose(pFile) == 0 && bWritten;
    if (!bWritten || std::rename(strTemp.c_str(), m_strPath.c_str()) != 0) {
        std::remove(strTemp.c_str());
        return false;
    }
    m_values.swap(values);
    return true;
}
