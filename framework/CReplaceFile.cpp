#include "CReplaceFile.h"

#include "FileFaults.h"
#include "FileSystem.h"

#include <cerrno>
#include <chrono>
#include <utility>

namespace {

const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// Names a save tries before it gives up: each one taken, by a live save or planted, costs a try.
const unsigned NAMES = 36 * 36;
// The longest suffix: "~", a process id of up to seven base-36 digits, two digits of serial.
const int SUFFIX = 10;

int LastSeparator(const CString& strPath)
{
    for (int i = strPath.GetLength() - 1; i >= 0; --i) {
        char ch = strPath.GetAt(i);
        if (ch == FX_PATH_SEPARATOR[0] || ch == '/')
            return i;
    }
    return -1;
}

CString Base36(unsigned long long n)
{
    CString str;
    do {
        str = CString(&DIGITS[n % 36], 1) + str;
        n /= 36;
    } while (n);
    return str;
}

} // namespace

CReplaceFile::~CReplaceFile()
{
    Abort();
}

BOOL CReplaceFile::Open(const char* pszPath, CFileException* pError)
{
    Abort();
    int nCause = CFileException::none;
    FX_FILE_INFO info;
    if (!pszPath || !*pszPath) {
        nCause = CFileException::badPath;
    } else {
        m_strTarget = FxResolveLinks(pszPath);
        int nSlash = LastSeparator(m_strTarget);
        m_strFolder = nSlash < 0 ? CString(".") : nSlash == 0 ? m_strTarget.Left(1) : m_strTarget.Left(nSlash);
        CString strName = m_strTarget.Mid(nSlash + 1);
        // No longer than the file's own name, so that whatever path fits the file fits it too.
        m_strShared = strName.Left(strName.GetLength() > SUFFIX ? strName.GetLength() - SUFFIX : 1) + "~";
        m_strPrefix = m_strShared + Base36(FxGetProcessId());
        if (strName.IsEmpty())
            nCause = CFileException::badPath;
        else if (FxCheckReplaceable(m_strTarget, info, nCause))
            RemoveLeftovers();
        m_bTargetExists = info.bExists;
    }
    if (nCause == CFileException::none) {
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        m_nSerial = static_cast<unsigned>(ticks) % NAMES;
        for (unsigned nTry = 0; nTry < NAMES && !m_pStream; ++nTry) {
            if (nTry > 0)
                ++m_nSerial;
            if (FxFileFault(FX_FILE_OPEN)) {
                nCause = CFileException::genericException;
                break;
            }
            m_strTemp = TempName(m_nSerial);
            m_pStream = FxCreateNewFile(m_strTemp, info);
            if (!m_pStream && errno != EEXIST) {
                nCause = CFileException::OsErrorToCause(errno);
                break;
            }
        }
        if (!m_pStream) {
            m_strTemp.Empty();
            if (nCause == CFileException::none)
                nCause = CFileException::genericException;
        }
    }
    if (m_pStream)
        return TRUE;
    if (pError)
        *pError = CFileException("open failed", errno, nCause);
    return FALSE;
}

BOOL CReplaceFile::Commit(const char* pszBackupSuffix)
{
    if (m_strTemp.IsEmpty())
        throw CFileException("commit of a file not open", 0);
    Flush();
    Close();
    CString strBackup = pszBackupSuffix ? m_strTarget + pszBackupSuffix : CString();
    CString strSpare;
    for (unsigned n = 1; pszBackupSuffix && m_bTargetExists && n < NAMES; ++n) {
        CString strName = TempName(m_nSerial + n);
        if (FxLinkFile(m_strTarget, strName)) {
            // Nothing that can fail between the link and the replace: the link would be left over.
            strSpare = std::move(strName);
            break;
        }
        if (errno != EEXIST)
            break;
    }
    FxReplaceFile(m_strTemp, m_strTarget, pszBackupSuffix ? strBackup.GetString() : nullptr,
                  strSpare.IsEmpty() ? nullptr : strSpare.GetString());
    m_strTemp.Empty();
    return FxSyncFolder(m_strFolder);
}

void CReplaceFile::Abort()
{
    CStdioFile::Abort();
    if (!m_strTemp.IsEmpty()) {
        FxRemoveFile(m_strTemp);
        m_strTemp.Empty();
    }
}

CString CReplaceFile::InFolder(const CString& strName) const
{
    bool bSeparated = LastSeparator(m_strFolder) == m_strFolder.GetLength() - 1;
    return m_strFolder + (bSeparated ? "" : FX_PATH_SEPARATOR) + strName;
}

CString CReplaceFile::TempName(unsigned nSerial) const
{
    nSerial %= NAMES;
    char serial[2] = {DIGITS[nSerial / 36], DIGITS[nSerial % 36]};
    return InFolder(m_strPrefix + CString(serial, 2));
}

void CReplaceFile::RemoveLeftovers() const
{
    CStringArray names;
    FxFindFiles(m_strFolder, m_strShared, names);
    DWORD nSelf = FxGetProcessId();
    for (int i = 0; i < names.GetSize(); ++i) {
        CString strRest = names[i].Mid(m_strShared.GetLength());
        int nDigits = strRest.GetLength() - 2;
        if (nDigits < 1 || nDigits > 7)
            continue;
        unsigned long long nProcess = 0;
        bool bOurs = true;
        for (int k = 0; k < strRest.GetLength() && bOurs; ++k) {
            char ch = strRest.GetAt(k);
            int nDigit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'z' ? ch - 'a' + 10 : -1;
            bOurs = nDigit >= 0;
            if (bOurs && k < nDigits)
                nProcess = nProcess * 36 + static_cast<unsigned>(nDigit);
        }
        if (!bOurs || nProcess == nSelf || nProcess > 0xFFFFFFFFull ||
            FxProcessExists(static_cast<DWORD>(nProcess)))
            continue;
        if (!FxFileFault(FX_FILE_REMOVE))
            FxRemoveFile(InFolder(names[i]));
    }
}
