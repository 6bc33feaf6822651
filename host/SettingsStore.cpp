#include "SettingsStore.h"

#include "framework/CReplaceFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

CSettingsStore::CSettingsStore(std::string strPath) : m_strPath(std::move(strPath))
{
    struct stat st;
    if (::stat(m_strPath.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw std::runtime_error(m_strPath + ": cannot be read: " + std::strerror(errno));
    }
    // A file that could not be read is never replaced: the host does not start on it.
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error(m_strPath + ": cannot be read: not a regular file");
    std::ifstream file(m_strPath, std::ios::binary);
    if (!file)
        throw std::runtime_error(m_strPath + ": cannot be read: " + std::strerror(errno));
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
    // Written as the race file is: a temporary file of its own beside it, renamed over it.
    CReplaceFile file;
    CFileException error;
    if (!file.Open(m_strPath.c_str(), &error)) {
        m_strError = error.m_lOsError ? std::strerror(error.m_lOsError) : "it may not be replaced";
        return false;
    }
    bool bDurable;
    try {
        file.Write(strText.data(), static_cast<UINT>(strText.size()));
        bDurable = file.Commit() != FALSE;
    } catch (const CFileException& failure) {
        file.Abort();
        m_strError = failure.m_lOsError ? std::strerror(failure.m_lOsError) : failure.what();
        return false;
    }
    // In place from here on, even when the rename may not survive a power cut.
    m_values.swap(values);
    if (!bDurable)
        m_strError = "written, but not made durable on disk";
    return bDurable;
}
