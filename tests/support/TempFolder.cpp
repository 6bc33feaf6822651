#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

CTempFolder::CTempFolder()
{
    m_strPrevious = std::filesystem::current_path().string();
    std::string strTemplate = (std::filesystem::temp_directory_path() / "sightlines-test-XXXXXX").string();
    if (!::mkdtemp(&strTemplate[0]))
        throw std::runtime_error("mkdtemp failed");
    m_strPath = strTemplate;
    std::filesystem::current_path(m_strPath);
}

CTempFolder::~CTempFolder()
{
    std::error_code error;
    std::filesystem::current_path(m_strPrevious, error);
    std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(m_strPath, error);
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteFile(const std::string& strPath, const std::string& strContent)
{
    std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    std::ofstream file(strPath, std::ios::binary);
    file << strContent;
}

bool FileExists(const std::string& strPath)
{
    return std::filesystem::exists(strPath);
}
