// A fresh folder that is the current directory for the object's lifetime, removed afterwards.
#pragma once

#include <string>
#include <vector>

class CTempFolder
{
public:
    CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder();

    const std::string& Path() const { return m_strPath; }
    // The race file's path inside this folder.
    std::string RaceFile() const;

private:
    std::string m_strPath;
    std::string m_strPrevious;
};

std::string ReadFile(const std::string& strPath);
void WriteFile(const std::string& strPath, const std::string& strContent);
// As another program's later save: the file written, its time two seconds on from what it was.
void WriteFileLater(const std::string& strPath, const std::string& strContent);
bool FileExists(const std::string& strPath);
// Text as an editor saves it in UTF-16 ("Unicode" in Notepad), with the byte-order mark.
std::string Utf16Text(const std::u16string& str, bool bLittle = true);
// The names in a folder that a save's temporary files have ("~" in them): left over, when any.
std::vector<std::string> TemporaryFiles(const std::string& strFolder);
