#include "FileSystem.h"

#include "CException.h"
#include "FileFaults.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Closes a descriptor without disturbing the errno of what went wrong before.
void CloseQuietly(int fd)
{
    int nErrno = errno;
    ::close(fd);
    errno = nErrno;
}

void IdOf(const struct stat& st, FX_FILE_ID& id)
{
    id.bExists = TRUE;
    id.nVolume = static_cast<unsigned long long>(st.st_dev);
    id.nIndex = static_cast<unsigned long long>(st.st_ino);
    id.nSize = static_cast<unsigned long long>(st.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    id.nModified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.nChanged = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}

// An attribute this process may not set, or that the file system of the new file does not keep:
// the system gives the new file its own.
bool MayGoWithout(const std::string& strName, int nErrno)
{
    if (nErrno == ENOTSUP)
        return true;
    // The lengths 9 and 8 are those of the two prefixes. A refused attribute with another prefix,
    // such as "user.", still counts as a failure.
    bool bSystemOwn = strName.compare(0, 9, "security.") == 0 || strName.compare(0, 8, "trusted.") == 0;
    return bSystemOwn && (nErrno == EPERM || nErrno == EACCES);
}

} // namespace

DWORD FxGetCurrentDirectory(DWORD nBufferLength, char* pBuffer)
{
    // Given no buffer, the C library allocates one that fits, which is freed below.
    char* pszDir = ::getcwd(nullptr, 0);
    if (!pszDir)
        return 0;
    size_t nLength = std::strlen(pszDir);
    DWORD nResult;
    // "/tmp" has 4 characters: a buffer of 5 receives it and 4 is returned, while a buffer of 4 is
    // left alone and 5 is returned.
    if (nLength < nBufferLength && pBuffer) {
        std::memcpy(pBuffer, pszDir, nLength + 1);
        nResult = static_cast<DWORD>(nLength);
    } else {
        nResult = static_cast<DWORD>(nLength + 1);
    }
    std::free(pszDir);
    return nResult;
}

BOOL FxCreateDirectory(const char* pszPath)
{
    return !FxFileFault(FX_FILE_CREATE_DIRECTORY) && ::mkdir(pszPath, 0777) == 0;
}

void FxRenameFile(const char* pszOld, const char* pszNew)
{
    if (FxFileFault(FX_FILE_RENAME) || std::rename(pszOld, pszNew) != 0)
        throw CFileException("rename failed", errno, CFileException::OsErrorToCause(errno));
}

BOOL FxRemoveFile(const char* pszPath)
{
    return ::unlink(pszPath) == 0;
}

BOOL FxCommitFile(FILE* pStream)
{
    // fsync reaches only what the stream has already handed to the system, so the caller must
    // flush the stream first, as FxCopyFile does.
    return ::fsync(fileno(pStream)) == 0;
}

FILE* FxOpenRegularFile(const char* pszPath, int& nCause)
{
    // Not blocking: opening a FIFO for reading would wait for a writer.
    int fd = ::open(pszPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        nCause = CFileException::OsErrorToCause(errno);
        return nullptr;
    }
    // Asked of the open descriptor, not of the path, so the file checked is the file that will be
    // read.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseQuietly(fd);
        nCause = CFileException::invalidFile;
        return nullptr;
    }
    // O_NONBLOCK was wanted for the open alone. It is cleared before the stream is made, so that
    // reads behave in the usual way.
    int nFlags = ::fcntl(fd, F_GETFL);
    FILE* pStream = nFlags == -1 || ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK) == -1 ? nullptr : ::fdopen(fd, "rb");
    if (!pStream) {
        CloseQuietly(fd);
        nCause = CFileException::genericException;
    }
    return pStream;
}

namespace {

// The kernel's rule for links in a folder that anyone may write but only owners may rename in
// (sticky, as /tmp): such a link is followed only by its owner, or when the folder's owner made it.
bool MayFollow(const std::string& strLink, const struct stat& link)
{
    // The folder that holds the link: "a" gives ".", "/a" gives "/" and "/tmp/a" gives "/tmp".
    size_t nSlash = strLink.rfind('/');
    std::string strFolder = nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strLink.substr(0, nSlash);
    struct stat folder;
    if (::stat(strFolder.c_str(), &folder) != 0)
        return false;
    if ((folder.st_mode & S_ISVTX) == 0 || (folder.st_mode & S_IWOTH) == 0)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

} // namespace

CString FxResolveLinks(const char* pszPath)
{
    std::string strPath = pszPath;
    // As many links as the system itself follows before it gives up.
    for (int nLinks = 0; nLinks < 40; ++nLinks) {
        struct stat st;
        if (::lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !MayFollow(strPath, st))
            break;
        // One byte more than the link's stated length, so a target that fills the buffer may have
        // been cut and ends the loop. Some links, as in /proc, state a length of 0 and get
        // PATH_MAX instead.
        std::string strTarget(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        ssize_t nLength = ::readlink(strPath.c_str(), &strTarget[0], strTarget.size());
        if (nLength <= 0 || static_cast<size_t>(nLength) >= strTarget.size())
            break;
        strTarget.resize(static_cast<size_t>(nLength));
        // A relative target counts from the folder of its link: "/a/b" leading to "c" becomes
        // "/a/c".
        size_t nSlash = strPath.rfind('/');
        if (strTarget[0] != '/' && nSlash != std::string::npos)
            strTarget = strPath.substr(0, nSlash + 1) + strTarget;
        strPath = strTarget;
    }
    // Whatever ended the loop, this is the last path reached. It can still name a link, which
    // FxCheckReplaceable then refuses.
    return CString(strPath);
}

BOOL FxCheckReplaceable(const char* pszPath, FX_FILE_INFO& info, int& nCause)
{
    info = FX_FILE_INFO();
    struct stat st;
    // Links are followed before: one still here is one the system would not follow for this user.
    if (::lstat(pszPath, &st) == 0 && S_ISLNK(st.st_mode)) {
        errno = EACCES;
        nCause = CFileException::accessDenied;
        return FALSE;
    }
    if (::stat(pszPath, &st) != 0) {
        // Nothing there to replace is a success, with info.bExists left FALSE. Other errors, such
        // as a folder that may not be searched, are failures.
        if (errno == ENOENT)
            return TRUE;
        nCause = CFileException::OsErrorToCause(errno);
        return FALSE;
    }
    if (!S_ISREG(st.st_mode)) {
        nCause = CFileException::invalidFile;
        return FALSE;
    }
    // Marked read-only: kept as it is, even for one whom no permission stops.
    if ((st.st_mode & 0222) == 0) {
        errno = EACCES;
        nCause = CFileException::accessDenied;
        return FALSE;
    }
    // As a direct write would be: refused for a read-only file, whatever the folder allows.
    int fd = ::open(pszPath, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        nCause = CFileException::OsErrorToCause(errno);
        return FALSE;
    }
    ::close(fd);
    // Filled in only after the last check, so a refused file leaves info at its defaults. The mask
    // keeps the set-user-ID, set-group-ID and sticky bits along with the permissions.
    info.bExists = TRUE;
    info.nMode = st.st_mode & 07777;
    info.nOwner = static_cast<long>(st.st_uid);
    info.nGroup = static_cast<long>(st.st_gid);
    return TRUE;
}

FILE* FxCreateNewFile(const char* pszPath, const FX_FILE_INFO& info)
{
    // A replacement starts as 0600, so that no other user can open it before its owner and mode
    // are set. A file that replaces nothing gets 0666 less the umask. O_EXCL makes a taken name
    // fail with EEXIST.
    int fd = ::open(pszPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                    info.bExists ? 0600 : 0666);
    if (fd < 0)
        return nullptr;
    if (info.bExists) {
        // Another owner's file keeps its owner where the system lets us; its mode in any case.
        struct stat st;
        if (::fstat(fd, &st) == 0 && (static_cast<long>(st.st_uid) != info.nOwner ||
                                      static_cast<long>(st.st_gid) != info.nGroup)) {
            // Owner and group together first, then the group alone, where -1 leaves the owner as
            // it is. Failure of both is not an error here: FxKeepsOwner lets the caller find out.
            bool bOwned = ::fchown(fd, static_cast<uid_t>(info.nOwner), static_cast<gid_t>(info.nGroup)) == 0 ||
                          ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(info.nGroup)) == 0;
            static_cast<void>(bOwned);
        }
        // Comes after the change of owner, because fchown may clear the set-user-ID and
        // set-group-ID bits.
        if (::fchmod(fd, static_cast<mode_t>(info.nMode)) != 0) {
            CloseQuietly(fd);
            ::unlink(pszPath);
            return nullptr;
        }
    }
    FILE* pStream = ::fdopen(fd, "wb");
    if (!pStream) {
        CloseQuietly(fd);
        ::unlink(pszPath);
    }
    return pStream;
}

BOOL FxKeepsOwner(FILE* pStream, const FX_FILE_INFO& info)
{
    struct stat st;
    return !info.bExists || (::fstat(fileno(pStream), &st) == 0 && static_cast<long>(st.st_uid) == info.nOwner &&
                             static_cast<long>(st.st_gid) == info.nGroup);
}

void FxOverwriteFile(const char* pszFrom, const char* pszTo)
{
    int nCause = CFileException::genericException;
    FILE* pFrom = FxOpenRegularFile(pszFrom, nCause);
    if (!pFrom)
        throw CFileException("open failed", errno, nCause);
    std::string strContent;
    char buffer[65536];
    for (size_t nRead; (nRead = std::fread(buffer, 1, sizeof buffer, pFrom)) > 0;)
        strContent.append(buffer, nRead);
    // Cut short by an error, it would be written over the file as if whole.
    bool bRead = !std::ferror(pFrom) && !FxFileFault(FX_FILE_READ);
    std::fclose(pFrom);
    if (!bRead)
        throw CFileException("read failed", EIO);
    int fd = ::open(pszTo, O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw CFileException("open failed", errno, CFileException::OsErrorToCause(errno));
    // Zeros over the old content, then the new length, then the new content: until the write is whole
    // on disk, the file is as it was or holds NUL bytes, which no text file of the plug-in's has.
    struct stat st;
    off_t nSize = static_cast<off_t>(strContent.size());
    errno = 0;
    bool bWritten = ::fstat(fd, &st) == 0;
    if (bWritten && st.st_size > 0) {
        std::string strZeros(static_cast<size_t>(st.st_size), '\0');
        bWritten = ::pwrite(fd, strZeros.data(), strZeros.size(), 0) == static_cast<ssize_t>(strZeros.size());
    }
    bWritten = bWritten && ::ftruncate(fd, nSize) == 0 && ::fsync(fd) == 0 && !FxFileFault(FX_FILE_WRITE) &&
                    ::pwrite(fd, strContent.data(), strContent.size(), 0) == static_cast<ssize_t>(strContent.size()) &&
                    !FxFileFault(FX_FILE_FLUSH) && ::fsync(fd) == 0;
    int nErrno = errno;
    bWritten = ::close(fd) == 0 && bWritten;
    if (!bWritten)
        throw CFileException("write failed", nErrno ? nErrno : EIO);
}

BOOL FxGetFileId(const char* pszPath, FX_FILE_ID& id)
{
    id = FX_FILE_ID();
    if (FxFileFault(FX_FILE_IDENTITY))
        return FALSE;
    struct stat st;
    // A missing file is an answer, TRUE with id.bExists FALSE; with another error the identity is
    // unknown.
    if (::stat(pszPath, &st) != 0)
        return errno == ENOENT;
    IdOf(st, id);
    return TRUE;
}

BOOL FxGetStreamId(FILE* pStream, FX_FILE_ID& id)
{
    id = FX_FILE_ID();
    struct stat st;
    if (FxFileFault(FX_FILE_IDENTITY) || ::fstat(fileno(pStream), &st) != 0)
        return FALSE;
    IdOf(st, id);
    return TRUE;
}

BOOL FxCopyAttributes(const char* pszFrom, FILE* pTo)
{
    if (FxFileFault(FX_FILE_ATTRIBUTES))
        return FALSE;
    // With no buffer the call only gives the size needed. A file system without attributes, or no
    // file to copy from, leaves nothing to do.
    ssize_t nList = ::listxattr(pszFrom, nullptr, 0);
    if (nList < 0)
        return errno == ENOTSUP || errno == ENOENT;
    // The spare byte keeps the size above 0, since a size of 0 would only ask for the length
    // again. A list that has outgrown the buffer since then fails the copy.
    std::vector<char> list(static_cast<size_t>(nList) + 1);
    nList = ::listxattr(pszFrom, list.data(), list.size());
    if (nList < 0)
        return FALSE;
    int fd = fileno(pTo);
    for (size_t nAt = 0; nAt < static_cast<size_t>(nList);) {
        std::string strName(&list[nAt]);
        // The names lie end to end, each closed by a NUL: after "user.a" the next one starts 7
        // bytes on.
        nAt += strName.size() + 1;
        ssize_t nValue = ::getxattr(pszFrom, strName.c_str(), nullptr, 0);
        // An empty value still gets one byte of room, for the same reason as the list.
        std::vector<char> value(nValue > 0 ? static_cast<size_t>(nValue) : 1);
        if (nValue >= 0)
            nValue = ::getxattr(pszFrom, strName.c_str(), value.data(), value.size());
        if (nValue < 0) {
            // ENODATA means that the attribute was removed after the list was read.
            if (MayGoWithout(strName, errno) || errno == ENODATA)
                continue;
            return FALSE;
        }
        if (::fsetxattr(fd, strName.c_str(), value.data(), static_cast<size_t>(nValue), 0) != 0 &&
            !MayGoWithout(strName, errno))
            return FALSE;
    }
    return TRUE;
}

BOOL FxLinkFile(const char* pszExisting, const char* pszNew)
{
    return !FxFileFault(FX_FILE_LINK) && ::link(pszExisting, pszNew) == 0;
}

BOOL FxIsPlainFile(const char* pszPath)
{
    struct stat st;
    return ::lstat(pszPath, &st) == 0 && S_ISREG(st.st_mode);
}

BOOL FxCopyFile(const char* pszExisting, const char* pszNew, const FX_FILE_INFO& info)
{
    int nCause = CFileException::none;
    FILE* pFrom = FxOpenRegularFile(pszExisting, nCause);
    if (!pFrom)
        return FALSE;
    FILE* pTo = FxCreateNewFile(pszNew, info);
    if (!pTo) {
        int nErrno = errno;
        std::fclose(pFrom);
        errno = nErrno;
        return FALSE;
    }
    char buffer[65536];
    bool bCopied = true;
    for (size_t nRead; bCopied && (nRead = std::fread(buffer, 1, sizeof buffer, pFrom)) > 0;)
        bCopied = !FxFileFault(FX_FILE_WRITE) && std::fwrite(buffer, 1, nRead, pTo) == nRead;
    bCopied = bCopied && !std::ferror(pFrom) && std::fflush(pTo) == 0 && FxCommitFile(pTo);
    int nErrno = errno;
    std::fclose(pFrom);
    bCopied = std::fclose(pTo) == 0 && bCopied;
    if (!bCopied) {
        ::unlink(pszNew);
        errno = nErrno == EEXIST ? EIO : nErrno;
    }
    return bCopied;
}

void FxReplaceFile(const char* pszReplacement, const char* pszReplaced, const char*, const char*)
{
    // A rename keeps no backup: the caller has given the replaced file its second name already.
    FxRenameFile(pszReplacement, pszReplaced);
}

BOOL FxIsHeldOpen(const char*)
{
    // An open file never keeps a rename from replacing it.
    return FALSE;
}

BOOL FxSyncFolder(const char* pszFolder)
{
    if (FxFileFault(FX_FILE_SYNC_FOLDER))
        return FALSE;
    // fsync needs a descriptor, and a folder can be opened only for reading.
    int fd = ::open(pszFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    bool bSynced = ::fsync(fd) == 0;
    CloseQuietly(fd);
    return bSynced;
}

void FxFindFiles(const char* pszFolder, const char* pszPrefix, CStringArray& names)
{
    // A folder that cannot be opened adds no names, and the caller is not told.
    DIR* pDir = ::opendir(pszFolder);
    if (!pDir)
        return;
    size_t nPrefix = std::strlen(pszPrefix);
    // Adding a name may throw, and the folder must be closed before the exception goes on.
    try {
        while (const dirent* pEntry = ::readdir(pDir)) {
            // An empty prefix matches each entry, "." and ".." included.
            if (std::strncmp(pEntry->d_name, pszPrefix, nPrefix) == 0)
                names.Add(pEntry->d_name);
        }
    } catch (...) {
        ::closedir(pDir);
        throw;
    }
    ::closedir(pDir);
}

DWORD FxGetProcessId()
{
    return static_cast<DWORD>(::getpid());
}
