#include "TempFolder.h"

#include "framework/FileSystem.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

CTempFolder::CTempFolder()
{
    m_strPrevious = std::filesystem::current_path().string();
    std::random_device random;
    for (int nTry = 0; m_strPath.empty(); ++nTry) {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("sightlines-test-" + std::to_string(random()));
        // False means the name already exists, so only a folder made by this call is taken. The
        // 102nd such clash, with nTry at 101, gives up.
        if (std::filesystem::create_directory(path))
            m_strPath = path.string();
        else if (nTry > 100)
            throw std::runtime_error("no temporary folder");
    }
    std::filesystem::current_path(m_strPath);
}

std::string CTempFolder::RaceFile() const
{
    return m_strPath + FX_PATH_SEPARATOR "PLUGINS" FX_PATH_SEPARATOR "Sightlines.ini";
}

CTempFolder::~CTempFolder()
{
    // The error_code overloads report failure without throwing, which a destructor needs. Owner
    // rights are restored before remove_all in case a test took them away.
    std::error_code error;
    std::filesystem::current_path(m_strPrevious, error);
    std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(m_strPath, error);
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened also yields an empty string; FileExists tells a missing file
    // from an empty one.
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

void WriteFileLater(const std::string& strPath, const std::string& strContent)
{
    WriteFile(strPath, strContent);
    // The two seconds are added to the time the write has just set, so the change shows even where
    // file times are coarse.
    std::filesystem::last_write_time(strPath, std::filesystem::last_write_time(strPath) + std::chrono::seconds(2));
}

bool FileExists(const std::string& strPath)
{
    return std::filesystem::exists(strPath);
}

std::vector<std::string> TemporaryFiles(const std::string& strFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder)) {
        std::string strName = entry.path().filename().string();
        if (strName.find('~') != std::string::npos)
            names.push_back(strName);
    }
    return names;
}

std::string Utf16Text(const std::u16string& str, bool bLittle)
{
    std::string strOut = bLittle ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t ch : str) {
        char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>(ch >> 8);
        strOut += bLittle ? std::string{lo, hi} : std::string{hi, lo};
    }
    return strOut;
}
