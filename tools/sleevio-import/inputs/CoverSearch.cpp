// The folder is read once; a name is judged by its lower-case ASCII form, so that Folder.JPG and
// COVER.JPG count as folder.jpg and cover.jpg.
#include "inputs/CoverSearch.h"

#include "CoverPicture.h"
#include "HostSystem.h"

#include <algorithm>
#include <filesystem>

namespace host {

namespace {

const char *const kCoverStems[] = {"cover", "folder", "front", "albumartsmall"};
const char *const kPictureExtensions[] = {".jpg", ".jpeg", ".png"};
const char *const kPictureFolders[] = {"scans", "artwork"};

std::string Lower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// True when the lower-case file name is a cover's: a known stem or the input's own name, with a
// picture's extension; the Windows Media Player's AlbumArt_{GUID}_Large.jpg too.
bool IsCoverName(const std::string &name, const std::string &ownStem) {
    for (const char *extension : kPictureExtensions) {
        if (!EndsWith(name, extension))
            continue;
        const std::string stem = name.substr(0, name.size() - std::string(extension).size());
        for (const char *known : kCoverStems) {
            if (stem == known)
                return true;
        }
        return (!ownStem.empty() && stem == ownStem) ||
               (stem.compare(0, 8, "albumart") == 0 && EndsWith(stem, "large"));
    }
    return false;
}

struct Candidate {
    std::filesystem::path path;
    uintmax_t size = 0;
};

void AddCandidates(const std::filesystem::path &folder, const std::string &ownStem, bool nested,
                   std::vector<Candidate> *candidates) {
    std::error_code failure;
    std::filesystem::directory_iterator entries(folder, failure);
    for (; !failure && entries != std::filesystem::directory_iterator();
         entries.increment(failure)) {
        const std::filesystem::path &path = entries->path();
        const std::string name = Lower(FileName(path.filename()));
        std::error_code ignored;
        if (nested && entries->is_directory(ignored)) {
            for (const char *sub : kPictureFolders) {
                if (name == sub)
                    AddCandidates(path, ownStem, false, candidates);
            }
            continue;
        }
        if (!IsCoverName(name, ownStem) || !entries->is_regular_file(ignored))
            continue;
        Candidate candidate;
        candidate.path = path;
        candidate.size = entries->file_size(ignored);
        candidates->push_back(candidate);
    }
}

} // namespace

std::string FindCoverFile(const std::string &folder, const std::string &ownName,
                          std::vector<std::string> *notes) {
    std::vector<Candidate> candidates;
    AddCandidates(FilePath(folder), Lower(ownName), true, &candidates);
    // Largest first; of the same size, by name, so that the choice does not hang on the order
    // the system lists the folder in.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.size != b.size ? a.size > b.size : a.path < b.path;
    });
    for (const Candidate &candidate : candidates) {
        const std::string path = FileName(candidate.path);
        std::string why;
        if (CheckCoverPicture(path, path, false, &why))
            return path;
        notes->push_back("passed over as the cover: " + why);
    }
    return std::string();
}

std::string CoverOfInput(const ConverterInput &input, std::vector<std::string> *notes) {
    if (!input.cover.empty())
        return input.cover;
    const std::filesystem::path path = FilePath(input.path);
    return FindCoverFile(FileName(path.parent_path()), FileName(path.stem()), notes);
}

} // namespace host
