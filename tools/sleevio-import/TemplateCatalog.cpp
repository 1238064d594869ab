// Template folders are searched by file name only; a template is read once, through
// CheckTemplate with a visitor that asks the filter's record rewriter rule which of its
// records are placeholders.
#include "TemplateCatalog.h"

#include "HostSystem.h"
#include "ImportDiagnosis.h"
#include "InputFile.h"
#include "TemplateCheck.h"
#include "filter/Placeholders.h"
#include "filter/ProjectReader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "record/NeltFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace host {

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers need only
// test for empty. The null check is needed because a std::string cannot be built from a null
// pointer.
std::string Setting(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Passed as the visitor of a template check. It fills up while the records are read, so after a
// reading that stops early it holds the names met until then.
class PlaceholderCollector : public TemplateRecordVisitor {
public:
    void Visit(CNeltFileRecord *record) override {
        platform::SharedBstr text;
        if (PlaceholderOf(record, &text) == Placeholder::kNone)
            return;
        std::string name;
        // A text that does not convert to UTF-8 is left out of the list; it does not stop the
        // reading.
        if (!platform::WideToCodePage(platform::kCodePageUtf8, platform::Units(text.Get()),
                                      text.Length(), &name))
            return;
        // A search through the vector, not a set, because the names must stay in the order they
        // first occur. A placeholder used on several pages is still listed once.
        if (std::find(m_aNames.begin(), m_aNames.end(), name) == m_aNames.end())
            m_aNames.push_back(name);
    }
    std::vector<std::string> m_aNames;
};

// A key or mark of the filter's placeholders as the collector names it, in UTF-8.
std::string NameOf(const char16_t *key) {
    std::string name;
    platform::WideToCodePage(platform::kCodePageUtf8, key, std::char_traits<char16_t>::length(key),
                             &name);
    return name;
}

// The key goes through the same UTF-8 conversion as the collected names, so equal text means equal
// bytes. The whole name must match, case included.
bool Holds(const std::vector<std::string> &placeholders, const char16_t *key) {
    return std::find(placeholders.begin(), placeholders.end(), NameOf(key)) != placeholders.end();
}

// For placeholders that only begin with a fixed mark: what follows the mark is ignored. A name
// shorter than the mark compares unequal, so it needs no length check of its own.
bool HoldsPrefix(const std::vector<std::string> &placeholders, const char16_t *mark) {
    const std::string prefix = NameOf(mark);
    for (const std::string &name : placeholders) {
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

// One caption of the given disc kind is enough; a template may answer true for both kinds.
bool HoldsCaption(const std::vector<std::string> &placeholders, Disc disc) {
    for (const Caption &caption : kCaptions) {
        if (caption.disc == disc && Holds(placeholders, caption.key))
            return true;
    }
    return false;
}

// The default template beside the module, both as the system names them; empty when the code
// page cannot name the module's folder.
std::string DefaultTemplate(const std::string &modulePath) {
    // The module's path is turned into its ANSI form first and the result back into the form the
    // system shows. Failure at either step gives an empty string, which TemplateFolders takes as
    // having no installed folder.
    std::string module;
    std::string path;
    return platform::AnsiFileName(modulePath.c_str(), &module) &&
                   DefaultTemplatePathOf(module, &path)
               ? ShownPath(path)
               : std::string();
}

// CheckTemplate of a template the system names name.
TemplateCheck CheckNamedTemplate(const std::string &name, const ImportLimits &limits,
                                 TemplateRecordVisitor *visitor) {
    // CheckTemplate wants an ANSI path. A name the code page cannot express is answered here as
    // unopenable, with that as the reason, and the file is not touched.
    std::string path;
    if (platform::AnsiFileName(name.c_str(), &path))
        return CheckTemplate(path, limits, visitor);
    TemplateCheck check;
    check.result = TemplateCheck::kUnopenable;
    check.reason = CodePageReason("its name");
    return check;
}

// Links are followed, so a link to a regular file counts and a link to nothing does not. A system
// error also answers false instead of throwing.
bool IsFile(const std::filesystem::path &path) {
    std::error_code failure;
    return std::filesystem::is_regular_file(path, failure);
}

// Anything at all has the name: a file, a folder, a device, a link even to nothing.
bool Exists(const std::filesystem::path &path) {
    // symlink_status looks at the link itself; a status that followed it would report a dangling
    // link as missing.
    std::error_code failure;
    return std::filesystem::exists(std::filesystem::symlink_status(path, failure));
}

// Only A to Z change, whatever the locale. The bytes of other UTF-8 letters stay as they are, so
// an accented capital and its small letter remain different.
std::string Lowered(std::string text) {
    for (char &c : text)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return text;
}

// The edit distance of two names (insertions, deletions, substitutions), for the names a
// mistyped one is closest to; names are short, so the plain two-row table does.
size_t Distance(const std::string &a, const std::string &b) {
    // Before each pass, row[j] is the distance from the part of a read so far to the first j bytes
    // of b. With a still empty that is j insertions, hence the starting values.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous pass's value at j - 1, which row itself has already lost when column
        // j is computed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three choices are deleting from a, inserting from b, and substituting, which is
            // free when the bytes agree. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so
            // the distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Three names read "A, B or C", two read "A or B", and one stands alone.
std::string Listed(const std::vector<std::string> &names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// The template a name that is no file name picks by case or by its beginning, as its path into
// found; else the reason naming the closest names or those it begins.
bool MatchTemplateName(const std::string &name, const std::vector<TemplateFolder> &folders,
                       std::filesystem::path *found, std::string *error) {
    // Kept in the order of the folders, so where two folders hold the same name the first folder's
    // file is the one picked below.
    std::vector<std::pair<std::string, std::filesystem::path>> templates;
    for (const TemplateFolder &folder : folders) {
        // A folder that is missing or cannot be read adds nothing and is no error, since the
        // user's folder need not exist.
        std::error_code failure;
        for (std::filesystem::directory_iterator it(FilePath(folder.path), failure), end;
             !failure && it != end; it.increment(failure)) {
            if (it->path().extension() == CNeltFile::kExtension && IsFile(it->path()))
                templates.push_back({FileName(it->path().stem()), it->path()});
        }
    }
    const std::string wanted = Lowered(name);
    std::vector<std::string> starting;
    for (const auto &entry : templates) {
        // A full match wins at once, even if longer names were collected before it: "jazz" picks
        // "Jazz" although "Jazz Blue" begins so too.
        if (Lowered(entry.first) == wanted) {
            *found = entry.second;
            return true;
        }
        // Each spelling is kept once, so one template present in both folders does not make the
        // beginning ambiguous.
        if (Lowered(entry.first).compare(0, wanted.size(), wanted) == 0 &&
            std::find(starting.begin(), starting.end(), entry.first) == starting.end())
            starting.push_back(entry.first);
    }
    if (starting.size() == 1) {
        for (const auto &entry : templates) {
            if (entry.first == starting[0]) {
                *found = entry.second;
                return true;
            }
        }
    }
    *error = "no template is named " + name + " (--list-templates shows those there are)";
    if (starting.size() > 1) {
        // Directory order is unspecified; sorting keeps the message the same from run to run.
        std::sort(starting.begin(), starting.end());
        *error += "; several begin so: " + Listed(starting) + "; give more of the name";
        return false;
    }
    // The closest names, within a third of the name's length of it.
    size_t best = std::max<size_t>(2, wanted.size() / 3) + 1;
    std::vector<std::string> closest;
    for (const auto &entry : templates) {
        const size_t distance = Distance(wanted, Lowered(entry.first));
        // A closer name throws out those collected so far, while names equally close are listed
        // together.
        if (distance < best) {
            best = distance;
            closest.clear();
        }
        if (distance == best &&
            std::find(closest.begin(), closest.end(), entry.first) == closest.end())
            closest.push_back(entry.first);
    }
    if (!closest.empty())
        *error += "; did you mean " + Listed(closest) + "?";
    return false;
}

} // namespace

// Each source is tried only while the ones before it gave nothing, and an empty variable counts as
// unset. The folders are not checked for existence here; the searches cope with a missing one.
std::vector<TemplateFolder> TemplateFolders(const std::string &modulePath) {
    std::vector<TemplateFolder> folders;
    std::string user = Setting("SLEEVIO_TEMPLATES");
    if (user.empty() && !Setting("XDG_DATA_HOME").empty())
        user = Setting("XDG_DATA_HOME") + "/sleevio/templates";
    if (user.empty() && !Setting("HOME").empty())
        user = Setting("HOME") + "/.local/share/sleevio/templates";
    if (!user.empty())
        folders.push_back({user, "user"});
    // The installed folder is taken from the default template's own path, so the folder list and
    // the default cannot disagree.
    const std::string defaultTemplate = DefaultTemplate(modulePath);
    if (!defaultTemplate.empty())
        folders.push_back({FileName(FilePath(defaultTemplate).parent_path()), "installed"});
    return folders;
}

TemplateChoice ResolveTemplate(const std::string &name, const std::string &modulePath,
                               const ImportLimits &limits, bool read, std::string *path,
                               std::string *error) {
    std::filesystem::path found;
    // A file of that name in the current directory therefore comes before a template in the
    // folders.
    if (name.find_first_of("/\\") != std::string::npos || IsFile(FilePath(name))) {
        std::error_code failure;
        // Made absolute now because the import later runs in the project's folder, where a
        // relative path would lead elsewhere.
        found = std::filesystem::absolute(FilePath(name), failure).lexically_normal();
    } else {
        // What is not a regular file is taken only when no folder has one of the name: then
        // the check below says what it is.
        std::filesystem::path other;
        // The loop runs on after a hit, but the empty tests keep the earliest. For "Jazz" it looks
        // at Jazz and Jazz.nel in the user's folder, then at both in the installed one.
        for (const TemplateFolder &folder : TemplateFolders(modulePath)) {
            for (const std::string &file : {name, name + CNeltFile::kExtension}) {
                const std::filesystem::path candidate = FilePath(folder.path) / FilePath(file);
                if (found.empty() && IsFile(candidate))
                    found = candidate;
                else if (other.empty() && Exists(candidate))
                    other = candidate;
            }
        }
        if (found.empty())
            found = other;
        // Matching by case or beginning comes last, so an exact name is not overridden by a looser
        // one. On failure it has already set the error.
        if (found.empty() && !MatchTemplateName(name, TemplateFolders(modulePath), &found, error))
            return TemplateChoice::kUnknown;
    }
    TemplateCheck check;
    // The check starts out as readable, so without read a file that passes this test is accepted
    // with its content unread.
    if (!tools::CheckInputFile(FileName(found), &check.reason))
        check.result = TemplateCheck::kUnopenable;
    else if (read)
        check = CheckNamedTemplate(FileName(found), limits, nullptr);
    if (check.result != TemplateCheck::kReadable) {
        *error = DescribeTemplateCheck(check, FileName(found), limits);
        return TemplateChoice::kUnusable;
    }
    *path = FileName(found);
    return TemplateChoice::kFound;
}

std::vector<TemplateEntry> ListTemplates(const std::string &modulePath,
                                         const ImportLimits &limits) {
    std::vector<TemplateEntry> entries;
    const std::filesystem::path defaultTemplate = FilePath(DefaultTemplate(modulePath));
    for (const TemplateFolder &folder : TemplateFolders(modulePath)) {
        std::vector<std::filesystem::path> files;
        std::error_code failure;
        for (std::filesystem::directory_iterator it(FilePath(folder.path), failure), end;
             !failure && it != end; it.increment(failure)) {
            // Unlike the search by name, this does not ask for a regular file: a folder or
            // dangling link called x.nel is listed too, with the reason it cannot be read.
            if (it->path().extension() == CNeltFile::kExtension)
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path &file : files) {
            TemplateEntry entry;
            entry.name = FileName(file.stem());
            entry.path = FileName(file);
            entry.kind = folder.kind;
            // Paths are compared as text. This works for the installed folder because its path was
            // derived from the same default template.
            entry.isDefault = file == defaultTemplate;
            // A new collector for each file, or the names of one template would show up in the
            // next.
            PlaceholderCollector collector;
            const TemplateCheck check = CheckNamedTemplate(entry.path, limits, &collector);
            entry.readable = check.result == TemplateCheck::kReadable;
            entry.placeholders = collector.m_aNames;
            entry.description = entry.readable ? DescribePlaceholders(entry.placeholders)
                                               : TemplateCheckReason(check, limits);
            entries.push_back(entry);
        }
    }
    return entries;
}

// A full result reads "a CD design with the title, the cover picture and track lines (number,
// title and time)".
std::string DescribePlaceholders(const std::vector<std::string> &placeholders) {
    std::vector<std::string> parts;
    const bool cd = HoldsCaption(placeholders, Disc::kCd);
    const bool dvd = HoldsCaption(placeholders, Disc::kDvd);
    std::string design = cd && dvd ? "a CD and DVD design"
                         : cd      ? "a CD design"
                         : dvd     ? "a DVD design"
                                   : "a design";
    if (Holds(placeholders, kTitleKey))
        parts.push_back("the title");
    if (HoldsPrefix(placeholders, kPictureMark))
        parts.push_back("the cover picture");
    std::vector<std::string> columns;
    // The columns' names, in the order of kTrackKeys.
    const char *const kColumns[] = {"number", "title", "time"};
    static_assert(std::size(kColumns) == std::size(kTrackKeys), "a name for each track column");
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        // The index ties each word to its key, so the words must keep the order of kTrackKeys; the
        // assertion above checks only that their number agrees.
        if (Holds(placeholders, kTrackKeys[i]))
            columns.push_back(kColumns[i]);
    }
    if (!columns.empty()) {
        std::string list;
        for (size_t i = 0; i < columns.size(); ++i)
            list += (i > 0 ? i + 1 == columns.size() ? " and " : ", " : "") + columns[i];
        parts.push_back("track lines (" + list + ")");
    }
    if (parts.empty())
        return design + " without placeholders";
    std::string text = design + " with ";
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? i + 1 == parts.size() ? " and " : ", " : "") + parts[i];
    return text;
}

} // namespace host
