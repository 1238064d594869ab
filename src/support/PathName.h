// PathName: a file path split once into root, location, leaf name and type, checked for
// being well formed on the way, and composed back into the full path or the file's name.
#pragma once

#include "support/StringBase.h"

class PathName {
public:
    // Four empty parts, not well formed.
    PathName();
    // Splits path, recording error 29700 when it is not well formed.
    explicit PathName(const StringBase &path);
    PathName(const PathName &other) = default;
    PathName &operator=(const PathName &other) = default;

    // Splits path into the four outputs; false for an empty path, a device name or a
    // component too long for the room left. The outputs keep what was split before a
    // failure.
    virtual BOOL SplitPath(const StringBase &path, String_256 *leafName, String_256 *location,
                           String_256 *type, String_256 *root, BOOL report) const;
    virtual BOOL IsWellFormed() const;
    // Splits path into scratch parts with reporting on; this path name does not change.
    virtual BOOL CheckPathText(const StringBase &path) const;

    // Location, leaf name and ".type"; with trailingBackslash a final separator is added
    // unless the text already ends with one.
    String_256 ComposePath(BOOL trailingBackslash) const;
    // The leaf name, with ".type" when withType is true and there is a type.
    String_256 ComposeLeafName(BOOL withType) const;

    const String_256 &Location() const { return m_sLocation; }
    const String_256 &LeafName() const { return m_sLeafName; }
    const String_256 &Type() const { return m_sType; }
    const String_256 &Root() const { return m_sRoot; }

private:
    BOOL m_bWellFormed;
    String_256 m_sLocation;
    String_256 m_sLeafName;
    String_256 m_sType;
    String_256 m_sRoot;
};
