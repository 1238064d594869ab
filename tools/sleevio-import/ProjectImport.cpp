// The filter reads a missing or unreadable .toc file as an empty project and still imports the
// default template, and copies any file a project names as its cover: the host checks the
// project, the template and the cover before calling the filter, and refuses what is past a
// limit. The filter answers every failure with E_FAIL, so the output stream keeps the reason a
// write failed. A full disk must not pass for a finished document, whether or not the filter
// noticed: the file stream keeps the first write the system refused and reports it when
// committed, which also puts its last buffered bytes on the file, and the file must then hold
// every byte the stream took. Reading the document back would prove no more: the bytes would
// come from the same page cache.
#include "ProjectImport.h"

#include "AudioLength.h"
#include "CoverPicture.h"
#include "CueSheet.h"
#include "EncodingCheck.h"
#include "HostSystem.h"
#include "ImportDiagnosis.h"
#include "InputFile.h"
#include "OutputFile.h"
#include "OutputSystem.h"
#include "PrivateProject.h"
#include "ProjectName.h"
#include "TemplateCheck.h"
#include "WatchedStream.h"
#include "filter/HostLimits.h"
#include "filter/ProjectReader.h"
#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/text.h"

#include <cerrno>
#include <deque>
#include <filesystem>
#include <new>

namespace host {

namespace {

// The filter object and the project name as a BSTR, for one call.
class FilterCall {
public:
    FilterCall(FilterModule *module, const std::string &project) {
        std::u16string name;
        if (!ProjectNameText(project, &name)) {
            m_sError = CodePageReason("the path");
            return;
        }
        m_name.Reset(SysAllocString(platform::AsOle(name.c_str())));
        m_pFilter = module->CreateFilter(&m_sError);
    }
    FilterCall(const FilterCall &) = delete;
    FilterCall &operator=(const FilterCall &) = delete;
    ~FilterCall() {
        if (m_pFilter != nullptr)
            m_pFilter->Release();
    }

    bool IsReady() const { return m_pFilter != nullptr && m_name.Get() != nullptr; }
    const std::string &Error() const { return m_sError; }
    IKPFilter *Filter() const { return m_pFilter; }
    BSTR Name() const { return m_name.Get(); }

private:
    IKPFilter *m_pFilter = nullptr;
    platform::BstrHolder m_name;
    std::string m_sError;
};

// Puts the current directory back when the import is over.
class DirectoryChange {
public:
    explicit DirectoryChange(const std::string &folder) : m_sPrevious(CurrentDirectory()) {
        ChangeDirectory(folder);
    }
    DirectoryChange(const DirectoryChange &) = delete;
    DirectoryChange &operator=(const DirectoryChange &) = delete;
    ~DirectoryChange() {
        if (!m_sPrevious.empty())
            ChangeDirectory(m_sPrevious);
    }

private:
    std::string m_sPrevious;
};

// A cue sheet is a small text; a project larger than kDefaultMaxProject is handed to the
// filter unchecked.
const uintmax_t kMaxSheetSize = 1 << 20;

// The pictures looked for beside a cue sheet when --cover names none, in this order.
const char *const kCoverNames[] = {"cover.jpg", "folder.jpg", "front.jpg",
                                   "Cover.jpg", "Folder.jpg", "Front.jpg"};

bool IsFile(const std::filesystem::path &path) {
    std::error_code failure;
    return std::filesystem::is_regular_file(path, failure);
}

// What ReadSmallFile found.
enum class SmallFile {
    kRead,
    kTooLarge,   // more than the limit
    kUnreadable, // not a regular file, or its reading failed
};

// The whole file (named as the system names it), when it is a regular file of at most limit
// bytes; else the reason. The size the system states is not trusted (a file of /proc states 0):
// the file is read to its end, never more than a step past the limit.
SmallFile ReadSmallFile(const std::string &path, uintmax_t limit, std::string *bytes,
                        std::string *reason) {
    std::string why;
    if (!tools::CheckInputFile(path, &why)) {
        *reason = "cannot be read: " + why;
        return SmallFile::kUnreadable;
    }
    const std::string most =
        "more than the " + std::to_string(limit) + " bytes the tool reads of such a file";
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(FilePath(path), failure);
    if (!failure && size > limit) {
        *reason = "is " + std::to_string(size) + " bytes, " + most;
        return SmallFile::kTooLarge;
    }
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *reason = "cannot be read: " + tools::SystemReason(errno);
        return SmallFile::kUnreadable;
    }
    bytes->clear();
    char step[65536];
    size_t count = 0;
    errno = 0;
    while (bytes->size() <= limit && (count = std::fread(step, 1, sizeof step, file)) > 0)
        bytes->append(step, count);
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) {
        *reason = "cannot be read: " + tools::SystemReason(error);
        return SmallFile::kUnreadable;
    }
    if (bytes->size() > limit) {
        *reason = "has " + most;
        return SmallFile::kTooLarge;
    }
    return SmallFile::kRead;
}

// The COVERBMP path of a converted sheet, in the ANSI code page the project is read in: the
// file name alone when the picture lies in the folder the project is read from, else the full
// path. False when the code page cannot name the picture.
bool CoverEntry(const std::filesystem::path &cover, const std::filesystem::path &folder,
                std::string *entry) {
    const std::string name = FileName(cover.parent_path() == folder ? cover.filename() : cover);
    return platform::AnsiFileName(name.c_str(), entry);
}

std::filesystem::path FindCover(const ImportJob &job, const std::filesystem::path &sheetFolder) {
    if (!job.cover.empty())
        return FilePath(job.cover);
    for (const char *name : kCoverNames) {
        if (IsFile(sheetFolder / name))
            return sheetFolder / name;
    }
    return std::filesystem::path();
}

// Every byte written to the stream is on the file: all writes and the final flush succeeded, and
// the file ends where the writes ended.
bool WrittenWhole(IStream *stream) {
    if (stream->Commit(STGC_DEFAULT) != S_OK)
        return false;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER end;
    STATSTG statistics;
    return stream->Seek(zero, STREAM_SEEK_CUR, &end) == S_OK &&
           stream->Stat(&statistics, STATFLAG_NONAME) == S_OK &&
           statistics.cbSize.QuadPart == end.QuadPart;
}

// A file --write-project makes.
struct NewFile {
    std::string path;
    std::string bytes;
};

// Writes the files through temporary files, refusing to replace a file: each is checked and
// written before any is moved into place, and should a move fail the ones moved before it are
// removed, so that a run makes them all or none (and a run again finds none in its way).
bool WriteNewFiles(const std::vector<NewFile> &files, std::string *reason) {
    for (const NewFile &file : files) {
        std::error_code failure;
        if (std::filesystem::exists(FilePath(file.path), failure)) {
            *reason = file.path + " exists already; remove it or name another file with -o";
            return false;
        }
    }
    std::deque<tools::OutputFile> outputs;
    for (const NewFile &file : files) {
        outputs.emplace_back(file.path, nullptr, tools::OutputFile::kDirect);
        if (!outputs.back().Open({}, reason) ||
            !outputs.back().Write(file.bytes.data(), file.bytes.size(), reason))
            return false;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].Commit(reason))
            continue;
        for (size_t made = 0; made < i; ++made) {
            std::error_code ignored;
            std::filesystem::remove(FilePath(files[made].path), ignored);
        }
        return false;
    }
    return true;
}

// The project text of a cue sheet, with its warnings; false with the reason.
bool ConvertCueSheet(const ImportJob &job, const EncodingDecision &decision, std::string *text,
                     ImportOutcome *outcome) {
    std::string reason;
    const std::filesystem::path sheetFolder = FilePath(job.project).parent_path();
    const CueFileLength length = [&](const std::string &file, const std::string &type,
                                     CueFrames *frames, std::string *why) {
        const std::string found = FindSheetFile(FileName(sheetFolder), file);
        if (found.empty()) {
            *why = "the file is not there";
            return false;
        }
        return AudioFileLength(found, type, frames, why);
    };
    CueDisc disc;
    if (!ReadCueSheet(decision.text, decision.codePage, length, &disc, &reason)) {
        outcome->reason = reason;
        return false;
    }
    outcome->warnings.insert(outcome->warnings.end(), disc.warnings.begin(), disc.warnings.end());
    const std::filesystem::path cover = FindCover(job, sheetFolder);
    const std::filesystem::path projectFolder =
        job.writeProject ? FilePath(job.output).parent_path() : sheetFolder;
    std::string entry;
    if (cover.empty()) {
        outcome->notes.push_back("no cover picture: none beside the sheet and no --cover");
    } else if (!CoverEntry(cover, projectFolder, &entry)) {
        outcome->reason = CodePageReason("the cover picture's path " + FileName(cover));
        return false;
    }
    *text = ProjectTextOf(disc, entry);
    return true;
}

// The code page a text is read in, decided from its bytes unless the user gave one: notes and
// warnings into outcome; false (the reason in outcome) when the tool's own choice cannot read
// every line, or UTF-16 is damaged.
bool DecideTextEncoding(const ImportJob &job, const std::string &bytes, EncodingDecision *decision,
                        ImportOutcome *outcome) {
    if (!DecideEncoding(bytes, job.codePage, platform::LocaleCodePage(), decision,
                        &outcome->reason))
        return false;
    if (job.codePage == 0 && !decision->unreadable.empty()) {
        outcome->reason = UnreadableReason(*decision);
        return false;
    }
    if (job.verbose && decision->basis == EncodingDecision::Basis::kDetector)
        MeasureAgreement(decision);
    // A byte-order mark leaves no choice: only -v tells of it.
    const std::string note = DescribeDecision(*decision, job.verbose);
    if (decision->basis == EncodingDecision::Basis::kByteOrderMark)
        outcome->notes.push_back(note);
    else
        outcome->encodingNote = note;
    const std::vector<std::string> warnings = DecisionWarnings(*decision, job.codePage);
    outcome->warnings.insert(outcome->warnings.end(), warnings.begin(), warnings.end());
    outcome->unreadableCharacters = !decision->unreadable.empty();
    return true;
}

// The decided text converted to the run's code page, for a run whose code page cannot change;
// false, keeping reason, when that code page cannot hold it.
bool InRunCodePage(const EncodingDecision &decision, std::string *text, std::string *reason) {
    std::u16string units;
    std::string converted;
    if (!platform::CodePageToWide(decision.codePage, decision.text.data(), decision.text.size(),
                                  &units) ||
        !platform::WideToAnsi(units.data(), units.size(), &converted))
        return false;
    *text = converted;
    reason->clear();
    return true;
}

// The bytes of a .toc project for the private copy and the code page to read them in; false
// when the project is too large to check (it is then handed to the filter as it is) or cannot
// be read (then with outcome's reason).
bool CheckProjectText(const ImportJob &job, std::string *text, EncodingDecision *decision,
                      ImportOutcome *outcome) {
    std::string reason;
    switch (ReadSmallFile(job.project, kDefaultMaxProject, text, &reason)) {
    case SmallFile::kUnreadable:
        outcome->reason = reason;
        return false;
    case SmallFile::kTooLarge:
        outcome->notes.push_back("the encoding was not checked: the project " + reason);
        return false;
    case SmallFile::kRead:
        break;
    }
    if (!DecideTextEncoding(job, *text, decision, outcome))
        return false;
    *text = decision->text;
    return true;
}

bool CheckProject(const ImportJob &job, bool cue, std::string *reason) {
    std::error_code failure;
    const std::filesystem::file_status status =
        std::filesystem::status(FilePath(job.project), failure);
    if (status.type() == std::filesystem::file_type::not_found) {
        *reason = "no such project";
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        *reason = "a folder, not a project file";
        return false;
    }
    std::string why;
    if (!tools::CheckInputFile(job.project, &why)) {
        *reason = "cannot be read: " + why;
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(FilePath(job.project), failure);
    if (!cue && !failure && size > job.limits.project) {
        *reason = "the project file has " + std::to_string(size) +
                  " bytes, more than the project limit of " + std::to_string(job.limits.project) +
                  " bytes (--max-project BYTES raises it)";
        return false;
    }
    return true;
}

// Why writing the document failed, naming the output as the user gave it.
std::string WriteFailure(const ImportJob &job, const WriteWatch &watch) {
    if (watch.limitReached)
        return "the document would pass the output limit of " + std::to_string(watch.limit) +
               " bytes (--max-output BYTES raises it)";
    const int error = watch.failure == STG_E_MEDIUMFULL     ? ENOSPC
                      : watch.failure == STG_E_ACCESSDENIED ? EACCES
                                                            : EIO;
    return (job.output == "-" ? std::string("standard output") : job.output) +
           ": cannot be written: " + tools::SystemReason(error);
}

} // namespace

long CompatibilityScore(FilterModule *module, const std::string &project, std::string *error) {
    FilterCall call(module, project);
    if (!call.IsReady()) {
        *error = call.Error();
        return -1;
    }
    LONG score = 0;
    const HRESULT result = call.Filter()->HowCompatible(call.Name(), &score);
    if (FAILED(result)) {
        *error = "HowCompatible failed (" + HresultText(result) + ")";
        return -1;
    }
    return score;
}

bool IsCueSheet(const std::string &path) {
    std::string extension = FileName(FilePath(path).extension());
    for (char &c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".cue";
}

ImportOutcome ImportProject(FilterModule *module, const ImportJob &job, FILE *standardOutput) {
    ImportOutcome outcome;
    const bool cue = IsCueSheet(job.project);
    if (!CheckProject(job, cue, &outcome.reason))
        return outcome;
    const std::filesystem::path project = FilePath(job.project);
    std::string text;
    EncodingDecision decision;
    bool useCopy = !job.templatePath.empty() || cue;
    // The project made from a cue sheet is the tool's to write: without a code page given, in
    // UTF-8, which writes every text of the sheet, whatever code page the sheet was in.
    CodePageChoice sheetCodePage;
    if (cue) {
        std::string bytes;
        if (ReadSmallFile(job.project, kMaxSheetSize, &bytes, &outcome.reason) !=
            SmallFile::kRead) {
            outcome.reason = "the cue sheet " + outcome.reason;
            return outcome;
        }
        if (!DecideTextEncoding(job, bytes, &decision, &outcome) ||
            (job.codePage == 0 && platform::AnsiCodePage() != platform::kCodePageUtf8 &&
             !sheetCodePage.Choose(platform::kCodePageUtf8, &outcome.reason)) ||
            !ConvertCueSheet(job, decision, &text, &outcome))
            return outcome;
    } else if (job.writeProject || !job.cover.empty()) {
        outcome.reason = "--write-project and --cover go with a cue sheet; a project names its "
                         "cover in its COVERBMP line";
        return outcome;
    } else {
        const bool checked = CheckProjectText(job, &text, &decision, &outcome);
        if (!checked && !outcome.reason.empty())
            return outcome;
        useCopy = useCopy || decision.changed;
        if (!checked && useCopy &&
            ReadSmallFile(job.project, job.limits.project, &text, &outcome.reason) !=
                SmallFile::kRead)
            return outcome;
    }
    // The filter, and the tool's own naming of files, read in the code page decided: the tool's
    // choice, or UTF-8 after a byte-order mark. Where the run's code page cannot change
    // (Windows), the text is converted to it instead, when it can hold the text.
    CodePageChoice runCodePage;
    const bool decided =
        !cue && (job.codePage == 0 || decision.basis == EncodingDecision::Basis::kByteOrderMark);
    if (decided && decision.codePage != 0 && decision.codePage != platform::AnsiCodePage() &&
        !runCodePage.Choose(decision.codePage, &outcome.reason) &&
        !InRunCodePage(decision, &text, &outcome.reason))
        return outcome;
    const std::string companionText =
        job.templatePath.empty() ? std::string() : CompanionText(job.templatePath);
    if (job.writeProject) {
        // The companion goes where the filter will look for it beside the project written.
        std::string companion;
        if (!companionText.empty() && !CompanionPathOf(job.output, &companion)) {
            outcome.reason = job.output + ": the filter reads no project of that name (it takes " +
                             kProjectExtension + " files whose path the code page can write)";
            return outcome;
        }
        // The project comes last: whoever finds it finds its companion beside it.
        std::vector<NewFile> files;
        if (!companionText.empty())
            files.push_back({ShownPath(companion), companionText});
        files.push_back({job.output, text});
        outcome.done = WriteNewFiles(files, &outcome.reason);
        return outcome;
    }

    // The copy keeps the project's name; beside it stands the companion the tool writes for
    // --template, or a copy of the project's own, whose relative template path the import
    // still takes from the project's folder.
    PrivateProject copy;
    if (useCopy) {
        const std::string name = FileName(project.stem()) + kProjectExtension;
        if (!copy.Create(name, text, &outcome.reason))
            return outcome;
        std::string companion = companionText;
        const CompanionFile own = cue ? CompanionFile() : ReadCompanionFile(job.project);
        if (companion.empty() && own.state != CompanionFile::kAbsent &&
            ReadSmallFile(ShownPath(own.path), kDefaultMaxProject, &companion, &outcome.reason) !=
                SmallFile::kRead) {
            outcome.reason = ShownPath(own.path) + " " + outcome.reason;
            return outcome;
        }
        if (!companion.empty() && !copy.WriteCompanion(companion, &outcome.reason))
            return outcome;
    }
    const std::string handedOver = useCopy ? copy.ProjectPath() : job.project;
    std::string ansiName;
    if (platform::AnsiFileName(handedOver.c_str(), &ansiName) && ansiName.size() > kMaxNamedPath) {
        outcome.reason = "its path has " + std::to_string(ansiName.size()) +
                         " bytes, more than the " + std::to_string(kMaxNamedPath) +
                         " the filter takes (move or rename the project)";
        return outcome;
    }
    FilterCall call(module, handedOver);
    if (!call.IsReady()) {
        outcome.reason = call.Error();
        return outcome;
    }
    LONG score = 0;
    if (FAILED(call.Filter()->HowCompatible(call.Name(), &score)) || score <= 0) {
        outcome.reason = std::string("not a Sleevio project: the filter reads only ") +
                         kProjectExtension + " files";
        return outcome;
    }
    DirectoryChange change(FileName(project.parent_path()));
    const ProjectFacts facts = InspectProject(handedOver, module->Path());
    outcome.warnings.insert(outcome.warnings.end(), facts.warnings.begin(), facts.warnings.end());
    if (!facts.readSomething)
        outcome.warnings.push_back(NothingReadWarning());

    if (!facts.cover.empty() && platform::FileExists(facts.cover.c_str()) &&
        !CheckCoverPicture(ShownPath(facts.cover), ShownPath(facts.cover), job.anyCover,
                           &outcome.reason))
        return outcome;

    // Every file the import reads, by the system's names: none of them may be the output, nor a
    // rendering of it, which is refused before anything is written.
    std::vector<std::string> inputs = {job.project};
    for (const std::string &ansi : {facts.templatePath, facts.companion.path, facts.cover})
        if (!ansi.empty())
            inputs.push_back(ShownPath(ansi));
    for (const std::string &rendering : job.renderings)
        if (!tools::IsApartFromInputs(rendering, standardOutput, inputs, &outcome.reason))
            return outcome;
    tools::OutputFile output(job.output, standardOutput, tools::OutputFile::kStaged);
    if (!output.Open(inputs, &outcome.reason))
        return outcome;
    IStream *file = nullptr;
    if (FAILED(platform::OpenSystemFileStream(output.TemporaryPath().c_str(),
                                              platform::kFileStreamCreate, &file))) {
        outcome.reason = (job.output == "-" ? std::string("standard output") : job.output) +
                         ": cannot be written: " + tools::SystemReason(EIO);
        return outcome;
    }
    WriteWatch watch;
    watch.limit = job.limits.output;
    IStream *stream = new (std::nothrow) WatchedStream(file, &watch);
    if (stream == nullptr) {
        file->Release();
        outcome.reason = "out of memory";
        return outcome;
    }
    // The module enforces the template's limits in its own reading of it; the settings are put
    // back afterwards for whatever else the process hosts.
    const RecordReadLimits hostLimits = HostReadLimits();
    if (!SetHostReadLimits(ReadLimitsOf(job.limits))) {
        stream->Release();
        outcome.reason =
            "the limits cannot be handed to the filter module: " + tools::SystemReason(errno);
        return outcome;
    }
    const HRESULT result = call.Filter()->DoImport(call.Name(), stream, nullptr);
    SetHostReadLimits(hostLimits);
    // A refused write is the reason also when the filter failed because of it.
    const bool whole = WrittenWhole(stream);
    stream->Release();
    if (watch.failure != S_OK) {
        outcome.reason = WriteFailure(job, watch);
        return outcome;
    }
    if (!whole) {
        outcome.reason = "the document written is incomplete (is the disk full?)";
        return outcome;
    }
    if (FAILED(result)) {
        outcome.reason = ExplainFailure(facts, job.limits);
        return outcome;
    }
    outcome.done = output.Commit(&outcome.reason);
    return outcome;
}

} // namespace host
