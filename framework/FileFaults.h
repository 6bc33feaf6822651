// A seam for tests of what happens when the file system fails: a hook asked before each file
// operation, which can make that operation fail as if the system had refused it.
#pragma once

enum FX_FILE_STEP {
    FX_FILE_OPEN,
    FX_FILE_READ,
    FX_FILE_WRITE,
    FX_FILE_FLUSH,
    FX_FILE_CLOSE,
    FX_FILE_RENAME,
    FX_FILE_CREATE_DIRECTORY,
    // Keeping the replaced file under the backup name.
    FX_FILE_LINK,
    // Making a rename or a new folder durable in its folder.
    FX_FILE_SYNC_FOLDER,
    // Removing a temporary file that a crashed save left.
    FX_FILE_REMOVE,
    // Taking the lock that serialises the saves of a file.
    FX_FILE_LOCK,
    // Telling whether a file is still the one that was read.
    FX_FILE_IDENTITY,
    // Copying the replaced file's access lists and extended attributes.
    FX_FILE_ATTRIBUTES,
};

// Returns nonzero to fail the step.
typedef int (*FX_FILE_FAULT_HOOK)(FX_FILE_STEP nStep);
FX_FILE_FAULT_HOOK FxSetFileFaultHook(FX_FILE_FAULT_HOOK pfnHook);
// Nonzero when the hook fails this step; errno is then set as the system would.
int FxFileFault(FX_FILE_STEP nStep);
