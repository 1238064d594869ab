// The operating system's part of a tool's output: what a destination is, which file a name
// stands for, temporary files made for the user alone, the rename that replaces a file in one
// step, and the removal of temporary files when a signal ends the process: any signal whose
// default action ends it and that a process can catch (on Windows, those of the C runtime).
#pragma once

#include "platform/types.h"

#include <cstdio>
#include <string>

namespace tools {

// What a name stands for once its links are followed.
enum class PathKind {
    kMissing, // nothing, or a link to nothing
    kRegular,
    kFolder,
    kOther, // a device, a FIFO, a socket: written to directly
};

// The kind of path; for a regular file its permission bits go to mode. kMissing with the
// system's reason in error when path cannot be looked at for another reason than absence.
PathKind KindOfPath(const std::string &path, int *mode, std::string *error);

// Device and file number: the same for every name and hard link of one file.
struct FileIdentity {
    uint64 device = 0;
    uint64 file = 0;
    bool operator==(const FileIdentity &other) const {
        return device == other.device && file == other.file;
    }
};

// The path from the root folder: the tools change their current folder while files they made
// are open (an import runs in the project's folder), and a signal handler removes files by the
// names noted when they were made.
std::string AbsolutePath(const std::string &path);

// The file an output to path replaces, once the links of every part of path are followed: the
// tool renames onto that file, past the system's own checks of links. False with the reason
// for a link it does not follow: one that leads to nothing (a file would be made where it
// points); one in a sticky folder anyone may write, owned by neither the user nor the folder's
// owner (the kernel's protected_symlinks rule: another user may have planted it); a chain of
// more links than the system follows.
bool FollowOutputLinks(const std::string &path, std::string *target, std::string *error);

// The identity of the file path names, links followed; false when there is none.
bool IdentifyFile(const std::string &path, FileIdentity *identity);
// The identity of the file an open stream writes to.
bool IdentifyStream(FILE *stream, FileIdentity *identity);

// A new, unique, empty file in folder named after base, readable and writable by the user
// only, open for writing; its path, from the root folder, goes to path. Null with the system's
// reason in error. The file is removed should a signal end the process before KeepTemporary or
// RemoveTemporary.
FILE *CreateTemporary(const std::string &folder, const std::string &base, std::string *path,
                      std::string *error);
// Gives the file at path the permission bits mode, or those of a new file when mode < 0.
bool SetPermissions(const std::string &path, int mode, std::string *error);
// Moves the temporary file over destination in one step; it is no longer removed on a signal.
bool ReplaceWithTemporary(const std::string &temporary, const std::string &destination,
                          std::string *error);
// Removes the temporary file.
void RemoveTemporary(const std::string &path);

// Has an ending signal remove the file or empty folder at path (a path from the root folder),
// until KeepOnSignal; files are removed before folders. For what a tool makes besides its
// output (a private copy of an input); an empty path is left alone.
void RemoveOnSignal(const std::string &path);
void KeepOnSignal(const std::string &path);

// Makes stream pass bytes unchanged (a text-mode stream on Windows writes CR LF for LF).
void UseBinaryMode(FILE *stream);

// True when stream writes to a terminal, where a binary output is refused unless --force asks.
bool IsTerminal(FILE *stream);

// The system's text for an error number.
std::string SystemReason(int error);

} // namespace tools
