/*
 * Words the refusal a second host gets, with the holder's process id when there is one.
 */
#include "HomeLock.h"

CHomeLockError CHomeLock::InUse(const std::string& strHome, std::string strPid)
{
    // On nothing but blanks, npos + 1 wraps to 0 and the whole text is erased.
    strPid.erase(strPid.find_last_not_of(" \r\n") + 1);
    return CHomeLockError("another sightlines-host" + (strPid.empty() ? std::string() : " (process " + strPid + ")") +
                          " is using the home " + strHome + "; quit it first, or give another --home");
}
