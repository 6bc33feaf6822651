#include "HomeLock.h"

#include "CodePage.h"

#include <windows.h>


namespace {

const char LOCK_FILE[] = ".sightlines-host.lock";
// The lock covers a byte far past the process id, so that a second host can still read the id.
const DWORD LOCK_OFFSET = 0x40000000;

std::string Reason(DWORD nError)
{
    return SystemMessage(nError);
}

} // namespace

CHomeLock::CHomeLock(const std::string& strHome)
{
    std::string strPath = strHome + "\\" + LOCK_FILE;
    std::wstring wide;
    WideFromUtf8(strPath, wide, false);
    HANDLE hFile = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        throw CHomeLockError(strPath + ": cannot lock the home: " + Reason(::GetLastError()));
    OVERLAPPED at = {};
    at.Offset = LOCK_OFFSET;
    if (!::LockFileEx(hFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        DWORD nError = ::GetLastError();
        char buffer[32] = {};
        DWORD n = 0;
        if (!::ReadFile(hFile, buffer, sizeof buffer - 1, &n, nullptr))
            n = 0;
        ::CloseHandle(hFile);
        if (nError != ERROR_LOCK_VIOLATION && nError != ERROR_IO_PENDING)
            throw CHomeLockError(strPath + ": cannot lock the home: " + Reason(nError));
        throw InUse(strHome, std::string(buffer, n));
    }
    m_hFile = hFile;
    std::string strPid = std::to_string(::GetCurrentProcessId()) + "\n";
    DWORD nWritten = 0;
    if (!::SetEndOfFile(hFile) || !::WriteFile(hFile, strPid.data(), static_cast<DWORD>(strPid.size()), &nWritten, nullptr)) {
        // The lock holds without the process id; only the message to a second host lacks it.
    }
}

CHomeLock::~CHomeLock()
{
    if (m_hFile) {
        HANDLE hFile = static_cast<HANDLE>(m_hFile);
        ::SetFilePointer(hFile, 0, nullptr, FILE_BEGIN);
        if (!::SetEndOfFile(hFile)) {
            // Emptied or not, the lock goes with the handle.
        }
        ::CloseHandle(hFile);
    }
}
