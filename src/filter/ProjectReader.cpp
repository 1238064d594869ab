// The project reader: a project's name and file into the filter's substitution tables and
// template path, by the project's four line formats, and the caption entries added for an
// import.
#include "filter/ProjectReader.h"

#include "filter/AnsiText.h"
#include "filter/Filter.h"
#include "filter/Placeholders.h"
#include "filter/StringNumbers.h"
#include "filter/TocScanner.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// Turns a project's path into the tables and template path that an import substitutes from.
// ParseProjectName judges the name first, and only an accepted name clears the earlier state.
// ReadProject then settles the template path and scans the file's lines in their fixed order,
// while ReadProjectBytes runs the same line scan over memory. Captions are appended last, after
// the project's own entries. Unreadable files and most memory failures shorten the tables and are
// not reported to the caller.
const size_t kProjectExtensionLength = sizeof kProjectExtension - 1;

const char kTitleFormat[] = "TITLE \"%[^\"]\"\n";
const char kNameFormat[] = "NAME \"%[^\"]\"\n";
// Unlike the quoted fields, the cover path runs to the end of its line, so it may contain blanks.
const char kCoverFormat[] = "COVERBMP %[^\n]\n";
const char kTrackFormat[] = "INDEX AT %02d:%02d:%02d \"%[^\"]\"\n";

uint32 UnitCount(const char16_t *text) {
    uint32 count = 0;
    while (text[count] != 0)
        ++count;
    return count;
}

// Where the file name of an ANSI path begins: after its last separator (either slash, as the
// C run-time's path splitter takes them), or after a drive "X:" when it has none. A trail
// byte of a double-byte character is never a separator.
size_t FileNameStart(const std::string &path) {
    // For "C:\app\x.dll" the start moves from 2 to 3 and then to 7, where "x.dll" begins;
    // "C:x.dll" stays at 2.
    size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const uint8 byte = static_cast<uint8>(path[i]);
        // In code pages such as 932 a trail byte can have the value of a backslash, so the pair is
        // stepped over together.
        if (platform::IsLeadByte(byte) && i + 1 < path.size())
            ++i;
        else if (byte == '/' || byte == '\\')
            start = i + 1;
    }
    return start;
}

} // namespace

// There are three outcomes: false for a name that is refused, true with both paths set, and true
// with both empty when the name is accepted but its paths could not be built. Callers must
// therefore test the paths for empty before opening anything.
bool ParseProjectName(BSTR name, ProjectPaths *paths) {
    paths->project.clear();
    paths->companion.clear();
    const uint32 length = SysStringLen(name);
    if (length < kProjectExtensionLength)
        return false;
    for (size_t i = 0; i < kProjectExtensionLength; ++i) {
        // The comparison is exact, so an extension in another letter case is refused.
        if (name[length - kProjectExtensionLength + i] != OLECHAR(kProjectExtension[i]))
            return false;
    }
    std::string project;
    // The largest size_t is passed as the limit so that length is judged separately below: a name
    // that cannot be converted is still accepted, with empty paths, while one that is too long is
    // refused.
    if (!BstrToAnsiPath(name, static_cast<size_t>(-1), &project))
        return true;
    if (project.size() > kMaxNamedPath)
        return false;
    try {
        paths->companion = project.substr(0, project.size() - kProjectExtensionLength);
        paths->companion += kCompanionExtension;
        paths->project = project;
    } catch (const std::bad_alloc &) {
        // The companion is assigned before the project, so a failure between the two would leave a
        // companion without its project; both are emptied together.
        paths->project.clear();
        paths->companion.clear();
    }
    return true;
}

bool DefaultTemplatePath(std::string *path) {
    path->clear();
    try {
        // DefaultTemplatePathOf handles its own allocation failures; the catch here covers
        // obtaining the module's path.
        return DefaultTemplatePathOf(platform::ModuleFilePath(), path);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool DefaultTemplatePathOf(const std::string &module, std::string *path) {
    path->clear();
    try {
        if (module.empty() || module.size() > kMaxComposedPath)
            return false;
        const char *folder = platform::LoadModuleString(kTemplateFolderString);
        const char *file = platform::LoadModuleString(kTemplateFileString);
        // The module's directory keeps its final separator and the folder text begins with
        // one; a single separator joins them.
        std::string result = module.substr(0, FileNameStart(module));
        // With module "/app/f.dll" and folder text "/T", the directory "/app/" loses its slash and
        // the result becomes "/app/T", not "/app//T". Without a folder text the directory is kept
        // as it is.
        if (folder != nullptr && folder[0] != 0 && !result.empty() &&
            platform::IsPathSeparator(result.back()) && platform::IsPathSeparator(folder[0]))
            result.pop_back();
        result += folder != nullptr ? folder : "";
        result += platform::kPathSeparator;
        result += file != nullptr ? file : "";
        // The parts are measured only once joined, and path is written after this test, so a false
        // return leaves it empty.
        if (result.size() > kMaxComposedPath)
            return false;
        *path = result;
        return true;
    } catch (const std::bad_alloc &) {
        path->clear();
        return false;
    }
}

BOOL CFilter::NamesProject(BSTR path) {
    ProjectPaths paths;
    return ParseProjectName(path, &paths);
}

BOOL CFilter::ReadProject(BSTR path) {
    ProjectPaths paths;
    if (!ParseProjectName(path, &paths))
        return FALSE;
    ClearProject();
    if (!paths.companion.empty())
        m_bsTemplatePath = ReadCompanionXml(paths.companion.c_str());
    // This covers a companion that was refused as well as one that was never tried. If the default
    // fails too, the template path stays empty and the function still returns TRUE.
    if (m_bsTemplatePath.Length() == 0) {
        std::string defaultPath;
        if (DefaultTemplatePath(&defaultPath))
            AnsiToBstr(defaultPath.data(), defaultPath.size(), &m_bsTemplatePath);
    }
    if (!paths.project.empty())
        ReadProjectFile(paths.project.c_str());
    return TRUE;
}

BOOL CFilter::ReadProjectWithCaptions(BSTR path) {
    const BOOL result = ReadProject(path);
    if (!result)
        return result;
    for (const auto &caption : kCaptions) {
        const char *text = platform::LoadModuleString(caption.text);
        // A missing string is treated as empty text, so its caption is not skipped for that
        // reason.
        if (text == nullptr)
            text = "";
        platform::BstrHolder value;
        if (AnsiToBstr(text, std::char_traits<char>::length(text), &value))
            AppendEntry(&m_aTextKeys, &m_aTextValues, caption.key, value.Get());
    }
    return result;
}

// The template path must be emptied as well: ReadProject tests its length to decide on the
// default, and ReadProjectBytes never sets it.
void CFilter::ClearProject() {
    m_aTextKeys.RemoveAll();
    m_aTextValues.RemoveAll();
    m_aPictureKeys.RemoveAll();
    m_aPicturePaths.RemoveAll();
    m_mapTracks.Clear();
    m_bsTemplatePath.Reset();
}

bool CFilter::AppendEntry(StringList *keys, StringList *values, const char16_t *key, BSTR value) {
    if (!keys->Append(key, UnitCount(key)))
        return false;
    if (!values->Append(value)) {
        // Taking the key back keeps both lists equally long, since a key and its value are paired
        // by index.
        keys->RemoveLast();
        return false;
    }
    return true;
}

// Adds one entry to each of the three column lists. Track 3 at 4 minutes 7 seconds gives "3.", the
// title and "04:07".
bool CFilter::AppendTrack(int32 number, int32 minutes, int32 seconds, BSTR title) {
    char numberText[16];
    char timeText[16];
    std::snprintf(numberText, sizeof numberText, "%d.", static_cast<int>(number));
    std::snprintf(timeText, sizeof timeText, "%02d:%02d", static_cast<int>(minutes),
                  static_cast<int>(seconds));
    platform::BstrHolder numberValue;
    platform::BstrHolder timeValue;
    if (!AnsiToBstr(numberText, std::char_traits<char>::length(numberText), &numberValue) ||
        !AnsiToBstr(timeText, std::char_traits<char>::length(timeText), &timeValue))
        return false;
    const BSTR values[] = {numberValue.Get(), title, timeValue.Get()};
    for (int32 i = 0; i < 3; ++i) {
        platform::BstrHolder key(SysAllocString(platform::AsOle(kTrackKeys[i])));
        if (key.Get() == nullptr)
            return false;
        StringList *list = m_mapTracks.Lookup(key.Get());
        // The first track creates each column's list; later tracks find it by key and append to
        // it.
        if (list == nullptr) {
            std::unique_ptr<StringList> created(new (std::nothrow) StringList());
            if (created == nullptr)
                return false;
            // The raw pointer is taken before the move, because created is empty once the table
            // owns the list.
            list = created.get();
            if (!m_mapTracks.Add(key.Get(), std::move(created)))
                return false;
        }
        if (!list->Append(values[i]))
            return false;
    }
    return true;
}

BOOL CFilter::ReadProjectBytes(BSTR path, const char *bytes, size_t length) {
    ProjectPaths paths;
    if (!ParseProjectName(path, &paths))
        return FALSE;
    ClearProject();
    // An accepted name whose paths could not be built leaves the tables empty, just as ReadProject
    // would, and the bytes are not scanned.
    if (!paths.project.empty()) {
        TocScanner scanner(bytes, length);
        ReadProjectLines(&scanner);
    }
    return TRUE;
}

void CFilter::ReadProjectFile(const char *path) {
    // Binary reading: the scanner applies the text mode itself, the same on every platform.
    // A FIFO or device counts as unreadable: opening or reading it could block for ever.
    FILE *file = platform::IsSpecialFile(path) ? nullptr : platform::OpenFile(path, "rb");
    // An unreadable project only leaves the tables empty; ReadProject still reports success.
    if (file == nullptr)
        return;
    TocScanner scanner(file);
    // ReadProjectLines catches std::bad_alloc itself, so running out of memory while scanning
    // still reaches the fclose.
    ReadProjectLines(&scanner);
    std::fclose(file);
}

void CFilter::ReadProjectLines(TocScanner *scanner) {
    try {
        std::string title;
        std::string name;
        std::string cover;
        platform::BstrHolder value;
        const TocScanner::Target titleTarget = {&title, nullptr};
        if (scanner->Scan(kTitleFormat, &titleTarget, 1) > 0 && !title.empty() &&
            AnsiToBstr(title.data(), title.size(), &value))
            AppendEntry(&m_aTextKeys, &m_aTextValues, kTitleKey, value.Get());
        const TocScanner::Target nameTarget = {&name, nullptr};
        // Scanned for its place in the order, between title and cover; the name itself is not
        // stored.
        scanner->Scan(kNameFormat, &nameTarget, 1);
        const TocScanner::Target coverTarget = {&cover, nullptr};
        if (scanner->Scan(kCoverFormat, &coverTarget, 1) > 0 && !cover.empty() &&
            AnsiToBstr(cover.data(), cover.size(), &value))
            AppendEntry(&m_aPictureKeys, &m_aPicturePaths, kCoverKey, value.Get());
        // Track numbers come from counting the lines, not from the file.
        for (int32 number = 1; !scanner->AtEnd(); ++number) {
            int32 minutes = 0;
            int32 seconds = 0;
            int32 frames = 0;
            std::string track;
            const TocScanner::Target trackTargets[] = {
                {nullptr, &minutes}, {nullptr, &seconds}, {nullptr, &frames}, {&track, nullptr}};
            const int32 result = scanner->Scan(kTrackFormat, trackTargets, 4);
            // A line that stops matching before its title leaves track empty and ends the list,
            // even if its numbers were read. Frames are checked here but not stored.
            if (result == 0 || track.empty() || minutes < 0 || seconds < 0 || frames < 0)
                break;
            if (!AnsiToBstr(track.data(), track.size(), &value) ||
                !AppendTrack(number, minutes, seconds, value.Get()))
                break;
        }
    } catch (const std::bad_alloc &) {
        // The entries read so far stay, as after a line that does not match.
    }
}
