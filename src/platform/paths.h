// Path separators of the operating system. Windows separates path components with a
// backslash only; POSIX accepts a slash too, and composes with a slash.
#pragma once

namespace platform {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
inline bool IsPathSeparator(char c) {
    return c == '\\';
}
#else
constexpr char kPathSeparator = '/';
inline bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}
#endif

} // namespace platform
