// Runs a part of a test in a child process as an ordinary user: root passes every permission check
// and would hide what a player meets. POSIX only.
#pragma once

#include <functional>
#include <string>

// Hands strFolder (and all in it) to the user "nobody" when running as root, then runs fn in a
// child process as that user. fn returns what went wrong, empty when nothing did; so does this.
// The child is stopped after nSeconds, which counts as a failure.
std::string RunAsOrdinaryUser(const std::string& strFolder, const std::function<std::string()>& fn,
                              unsigned nSeconds = 60);
