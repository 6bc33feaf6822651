/*
 * Maps C library error numbers to the broader causes of CFileException; unlisted ones, 0 included,
 * become genericException.
 */
#include "CException.h"

#include <cerrno>

int CFileException::OsErrorToCause(int nErrno)
{
    switch (nErrno) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return badPath;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    default:
        return genericException;
    }
}
