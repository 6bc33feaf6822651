#include "SettingsStore.h"

#include "CodePage.h"

#include "framework/CReplaceFile.h"
#include "framework/SaveReport.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

const char BACKUP_SUFFIX[] = ".bak";

enum class ERead { missing, empty, read, damaged, unreadable };

// The values as an object's dump with an indent of two writes them, but a string at a time: a
// document's destruction allocates, and out of memory would end the program there.
std::string ValuesText(const std::map<std::string, std::string>& values)
{
    if (values.empty())
        return "{}\n";
    std::string strText = "{";
    for (const auto& value : values)
        strText += (strText.size() > 1 ? ",\n  " : "\n  ") + nlohmann::json(value.first).dump() + ": " +
                   nlohmann::json(value.second).dump();
    return strText + "\n}\n";
}

// The named texts of a document, taken as they are read: a document's destruction allocates, and out
// of memory would end the program there.
class CValuesReader : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit CValuesReader(std::map<std::string, std::string>& values) : m_values(values) {}

    const std::string& Why() const { return m_strWhy; }

    bool null() override { return Refuse("null"); }
    bool boolean(bool) override { return Refuse("boolean"); }
    bool number_integer(number_integer_t) override { return Refuse("number"); }
    bool number_unsigned(number_unsigned_t) override { return Refuse("number"); }
    bool number_float(number_float_t, const string_t&) override { return Refuse("number"); }
    bool binary(binary_t&) override { return Refuse("binary"); }
    bool start_array(std::size_t) override { return Refuse("array"); }
    bool end_array() override { return false; }
    bool start_object(std::size_t) override { return m_nDepth++ == 0 || Refuse("object"); }
    bool end_object() override
    {
        --m_nDepth;
        return true;
    }
    bool key(string_t& strKey) override
    {
        m_strKey.swap(strKey);
        return true;
    }
    bool string(string_t& strValue) override
    {
        if (m_nDepth == 0)
            return Refuse("string");
        // The last of a name given twice stands, as in a document.
        m_values[m_strKey].swap(strValue);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override
    {
        m_strWhy = error.what();
        return false;
    }

private:
    bool Refuse(const char* pszKind)
    {
        m_strWhy = m_nDepth == 0 ? "not an object of named texts" : std::string("type must be string, but is ") + pszKind;
        return false;
    }

    std::map<std::string, std::string>& m_values;
    std::string m_strKey;
    std::string m_strWhy;
    int m_nDepth = 0;
};

// The named texts in the file: UTF-8 as written, or UTF-16 as an editor may save it, with its mark.
bool ParseValues(const std::string& strText, std::map<std::string, std::string>& values, std::string& strWhy)
{
    CValuesReader reader(values);
    bool bLittle = strText.compare(0, 2, "\xFF\xFE") == 0;
    bool bRead;
    if (!bLittle && strText.compare(0, 2, "\xFE\xFF") != 0) {
        bRead = nlohmann::json::sax_parse(strText, &reader);
    } else {
        std::u16string wide;
        for (size_t n = 2; n + 1 < strText.size(); n += 2) {
            unsigned char lo = static_cast<unsigned char>(strText[bLittle ? n : n + 1]);
            unsigned char hi = static_cast<unsigned char>(strText[bLittle ? n + 1 : n]);
            wide += static_cast<char16_t>(hi << 8 | lo);
        }
        bRead = nlohmann::json::sax_parse(wide, &reader);
    }
    if (!bRead)
        strWhy = reader.Why();
    return bRead;
}

// The settings a file holds; strWhy says why they could not be had.
ERead ReadValues(const std::string& strPath, std::map<std::string, std::string>& values, std::string& strWhy)
{
    struct stat st;
    if (::stat(strPath.c_str(), &st) != 0) {
        strWhy = std::strerror(errno);
        return errno == ENOENT ? ERead::missing : ERead::unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        strWhy = "not a regular file";
        return ERead::unreadable;
    }
    // Nothing to read is no read error: the file holds no settings.
    if (st.st_size == 0) {
        strWhy = "it is empty";
        return ERead::empty;
    }
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
        strWhy = std::strerror(errno ? errno : EIO);
        return ERead::unreadable;
    }
    // Out of memory is no damage: it goes to the caller, the file as it is.
    std::map<std::string, std::string> read;
    if (!ParseValues(text.str(), read, strWhy))
        return ERead::damaged;
    values.swap(read);
    return ERead::read;
}

} // namespace

CSettingsStore::CSettingsStore(std::string strPath)
    : m_strPath(std::move(strPath)), m_strShownPath(Utf8FromAnsi(m_strPath))
{
    m_bReadIdKnown = FxGetFileId(m_strPath.c_str(), m_readId) != FALSE;
    std::string strWhy;
    switch (ReadValues(m_strPath, m_values, strWhy)) {
    case ERead::missing:
    case ERead::read:
        break;
    // A file that could not be read is never replaced: the host does not start on it.
    case ERead::empty:
    case ERead::damaged:
        throw std::runtime_error(m_strShownPath + ": not a settings file: " + strWhy);
    case ERead::unreadable:
        throw std::runtime_error(m_strShownPath + ": cannot be read: " + strWhy);
    }
    m_base = m_values;
}

bool CSettingsStore::Read(const std::string& strName, std::string& strValue) const
{
    auto it = m_values.find(strName);
    if (it == m_values.end())
        return false;
    strValue = it->second;
    return true;
}

void CSettingsStore::TakeInTheirs(Values& values, const FX_FILE_ID* pNow, bool& bKeepReplaced)
{
    Values theirs;
    std::string strWhy;
    ERead nRead = ReadValues(m_strPath, theirs, strWhy);
    // An emptied file holds nothing to take in or keep: kept, it would only push out the backup.
    if (nRead == ERead::missing || nRead == ERead::empty)
        return;
    if (nRead == ERead::unreadable)
        throw std::runtime_error(strWhy);
    // Another host writes its file after this one read it; a copy put back carries its older time.
    bool bNewer = pNow && (!m_readId.bExists || pNow->nModified >= m_readId.nModified);
    if (nRead == ERead::read && bNewer) {
        // Their values, but for those this session changed.
        for (const auto& value : values) {
            auto itBase = m_base.find(value.first);
            if (itBase == m_base.end() || itBase->second != value.second)
                theirs[value.first] = value.second;
        }
        values.swap(theirs);
        return;
    }
    // This session's values stand; settings only the file on disk names are taken in.
    for (const auto& value : theirs)
        values.insert(value);
    bKeepReplaced = true;
    FxReportSave(m_strPath.c_str(),
                 ("the file on disk was changed by another program and is " +
                  std::string(nRead == ERead::read ? "older than the one this session read (a copy put back?)"
                                                   : "not whole (cut short, or edited by hand)") +
                  ": no setting was taken from it but those only it had; the file as it was is kept as " + m_strPath +
                  BACKUP_SUFFIX)
                     .c_str());
}

bool CSettingsStore::Write(const std::string& strName, const std::string& strValue)
{
    Values values = m_values;
    values[strName] = strValue;
    // Written as the race file is: under the lock of its saves, into a temporary file of its own
    // beside it, renamed over it.
    CReplaceFile file;
    CFileException error;
    if (!file.Open(m_strPath.c_str(), &error, TRUE)) {
        m_strError = error.m_lOsError ? std::strerror(error.m_lOsError) : "it may not be replaced";
        return false;
    }
    bool bKeepReplaced = false;
    Values base;
    try {
        // Another host sharing this file may have saved it since it was read.
        FX_FILE_ID now;
        bool bNowKnown = FxGetFileId(m_strPath.c_str(), now) != FALSE;
        if (!bNowKnown || !m_bReadIdKnown || (now != m_readId && now.bExists))
            TakeInTheirs(values, bNowKnown && m_bReadIdKnown ? &now : nullptr, bKeepReplaced);
        std::string strText = ValuesText(values);
        // Copied before the commit: nothing after it may fail, or a write made would be told as failed.
        base = values;
        file.Write(strText.data(), static_cast<UINT>(strText.size()));
        // A folder not synced after the rename is told, as for the race file; the values are in place.
        file.Commit(bKeepReplaced ? BACKUP_SUFFIX : nullptr);
    } catch (const CFileException& failure) {
        file.Abort();
        m_strError = failure.m_lOsError ? std::strerror(failure.m_lOsError) : failure.what();
        return false;
    } catch (const std::exception& failure) {
        file.Abort();
        m_strError = failure.what();
        return false;
    }
    m_values.swap(values);
    m_base.swap(base);
    m_bReadIdKnown = file.GetCommittedId(m_readId) != FALSE;
    return true;
}

std::vector<std::string> CSettingsStore::TakeWarnings()
{
    CStringArray reports;
    FxTakeSaveReports(m_strPath.c_str(), reports);
    std::vector<std::string> warnings;
    for (int i = 0; i < reports.GetSize(); ++i)
        warnings.push_back(Utf8FromAnsi(reports[i].Str()));
    return warnings;
}
