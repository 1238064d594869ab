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

#include "CoverPicture.h"
#include "EncodingCheck.h"
#include "HostSystem.h"
#include "ImportDiagnosis.h"
#include "InputFile.h"
#include "OutputFile.h"
#include "OutputSystem.h"
#include "PrivateProject.h"
#include "ProjectName.h"
#include "RenderedFile.h"
#include "TemplateCheck.h"
#include "WatchedStream.h"
#include "filter/HostLimits.h"
#include "filter/ProjectReader.h"
#include "inputs/DiscProject.h"
#include "inputs/InputKinds.h"
#include "inputs/InputText.h"
#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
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
    FILE *file = tools::OpenInputFile(path, &why);
    if (file == nullptr) {
        *reason = "cannot be read: " + why;
        return SmallFile::kUnreadable;
    }
    const std::string most =
        "more than the " + std::to_string(limit) + " bytes the tool reads of such a file";
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(FilePath(path), failure);
    if (!failure && size > limit) {
        std::fclose(file);
        *reason = "is " + std::to_string(size) + " bytes, " + most;
        return SmallFile::kTooLarge;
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

// Writes the files through temporary files, refusing to replace a file unless replace: each is
// checked and written before any is moved into place, and should a move fail the ones moved
// before it are removed, so that a run makes them all or none (and a run again finds none in
// its way).
bool WriteNewFiles(const std::vector<NewFile> &files, bool replace, std::string *reason) {
    for (const NewFile &file : files) {
        std::error_code failure;
        if (!replace && std::filesystem::exists(FilePath(file.path), failure)) {
            *reason = file.path +
                      " exists already; remove it, name another file with -o, or give --force "
                      "to replace it";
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

// The code page a text is read in, decided from its bytes unless the user gave one: notes and
// warnings into outcome; false (the reason in outcome) when the tool's own choice cannot read
// every line, or UTF-16 is damaged.
bool DecideTextEncoding(const ImportJob &job, const std::string &bytes, EncodingDecision *decision,
                        ImportOutcome *outcome) {
    ConvertedDisc said;
    if (!DecideInputEncoding(bytes, job.codePage, job.verbose, decision, &said, &outcome->reason))
        return false;
    outcome->encodingNote = said.encodingNote;
    outcome->notes.insert(outcome->notes.end(), said.notes.begin(), said.notes.end());
    outcome->warnings.insert(outcome->warnings.end(), said.warnings.begin(), said.warnings.end());
    outcome->unreadableCharacters = said.unreadableCharacters;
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

// The bytes of a .toc project for the private copy and the code page to read them in, from the
// file's bytes when they are read already; false when the project is too large to check (it is
// then handed to the filter as it is) or cannot be read (then with outcome's reason).
bool CheckProjectText(const ImportJob &job, const std::string *bytes, std::string *text,
                      EncodingDecision *decision, ImportOutcome *outcome) {
    std::string reason;
    switch (bytes != nullptr ? SmallFile::kRead
                             : ReadSmallFile(job.project, kDefaultMaxProject, text, &reason)) {
    case SmallFile::kUnreadable:
        outcome->reason = reason;
        return false;
    case SmallFile::kTooLarge:
        outcome->notes.push_back("the encoding was not checked: the project " + reason);
        return false;
    case SmallFile::kRead:
        break;
    }
    if (bytes != nullptr)
        *text = *bytes;
    if (!DecideTextEncoding(job, *text, decision, outcome))
        return false;
    *text = decision->text;
    return true;
}

// The input exists and can be read: a regular file, or a folder for the converters.
bool CheckInput(const ImportJob &job, bool *folder, std::string *reason) {
    std::error_code failure;
    const std::filesystem::file_status status =
        std::filesystem::status(FilePath(job.project), failure);
    if (status.type() == std::filesystem::file_type::not_found) {
        *reason = "no such project";
        return false;
    }
    *folder = status.type() == std::filesystem::file_type::directory;
    // A drive is a block device; anything else not a regular file could block the reading.
    if (job.disc && status.type() == std::filesystem::file_type::block)
        return true;
    // Any other file is opened once, by ReadInput, which refuses it as this would; a disc
    // image is opened by libcdio.
    std::string why;
    if (!*folder && job.disc && !tools::CheckInputFile(job.project, &why)) {
        *reason = "cannot be read: " + why;
        return false;
    }
    return true;
}

// The project file is within --max-project: its bytes, when they are read already, else the size
// the system states.
bool CheckProjectSize(const ImportJob &job, const std::string *bytes, std::string *reason) {
    std::error_code failure;
    const uintmax_t size = bytes != nullptr
                               ? bytes->size()
                               : std::filesystem::file_size(FilePath(job.project), failure);
    if (!failure && size > job.limits.project) {
        *reason = "the project file has " + std::to_string(size) +
                  " bytes, more than the project limit of " + std::to_string(job.limits.project) +
                  " bytes (--max-project BYTES raises it)";
        return false;
    }
    return true;
}

// True when the text holds nothing but blanks and line ends.
bool IsBlank(const std::string &text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// One project handed to the filter, or written with --write-project.
struct Handing {
    std::string output; // the document, or the project written
    std::vector<std::string> renderings;
    // The project text, or for a converted input what makes it from the COVERBMP entry of the
    // cover it holds.
    std::string text;
    std::function<bool(const std::string &cover, std::string *text, std::string *reason)> make;
    EncodingDecision decision; // a Sleevio project's; none for a converted input
    // The project file's bytes as the tool read them, when it did; they are what the filter
    // reads when no copy is made.
    const std::string *projectFile = nullptr;
    bool useCopy = false;
    bool ownCompanion = false; // the project's own companion file goes with the copy
    bool blank = false;        // the project holds nothing but blanks
    std::string coverName;     // the picture the input holds, and its bytes
    std::string coverBytes;
};

// Why writing the document failed, naming the output as the user gave it.
std::string WriteFailure(const std::string &output, const WriteWatch &watch) {
    if (watch.limitReached)
        return "the document would pass the output limit of " + std::to_string(watch.limit) +
               " bytes (--max-output BYTES raises it)";
    const int error = watch.failure == STG_E_MEDIUMFULL     ? ENOSPC
                      : watch.failure == STG_E_ACCESSDENIED ? EACCES
                                                            : EIO;
    return (output == "-" ? std::string("standard output") : output) +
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

namespace {

// Hands the project to the filter and writes the document (or writes the project): false with
// outcome's reason.
bool HandOver(FilterModule *module, const ImportJob &job, Handing *handing, FILE *standardOutput,
              ImportOutcome *outcome) {
    const std::filesystem::path project = FilePath(job.project);
    const EncodingDecision &decision = handing->decision;
    std::string &text = handing->text;
    // The filter, and the tool's own naming of files, read in the code page decided: the tool's
    // choice, or UTF-8 after a byte-order mark. Where the run's code page cannot change
    // (Windows), the text is converted to it instead, when it can hold the text.
    CodePageChoice runCodePage;
    const bool decided =
        job.codePage == 0 || decision.basis == EncodingDecision::Basis::kByteOrderMark;
    if (decided && decision.codePage != 0 && decision.codePage != platform::AnsiCodePage() &&
        !runCodePage.Choose(decision.codePage, &outcome->reason) &&
        !InRunCodePage(decision, &text, &outcome->reason))
        return false;
    const std::string companionText =
        job.templatePath.empty() ? std::string() : CompanionText(job.templatePath);
    const std::string &destination = handing->output;
    if (job.writeProject) {
        // The companion goes where the filter will look for it beside the project written, and
        // a cover the input holds beside it, named after it.
        std::string companion;
        if (!companionText.empty() && !CompanionPathOf(destination, &companion)) {
            outcome->reason = destination +
                              ": the filter reads no project of that name (it takes " +
                              kProjectExtension + " files whose path the code page can write)";
            return false;
        }
        if (destination == "-" && (!companionText.empty() || !handing->coverBytes.empty())) {
            outcome->reason = std::string("the project goes with ") +
                              (companionText.empty() ? "the cover its input holds"
                                                     : "a companion file naming its template") +
                              ", which standard output cannot take; name a file with -o FILE" +
                              kProjectExtension;
            return false;
        }
        if (destination == "-") {
            tools::OutputFile output(destination, standardOutput, tools::OutputFile::kDirect);
            outcome->done = output.Open({job.project}, &outcome->reason) &&
                            output.Write(text.data(), text.size(), &outcome->reason) &&
                            output.Commit(&outcome->reason);
            if (outcome->done)
                outcome->documents.push_back(destination);
            return outcome->done;
        }
        std::vector<NewFile> files;
        if (!handing->coverBytes.empty()) {
            const std::filesystem::path cover =
                FilePath(destination).replace_extension(FilePath(handing->coverName).extension());
            std::string entry;
            if (!platform::AnsiFileName(FileName(cover.filename()).c_str(), &entry)) {
                outcome->reason = CodePageReason("the cover picture's path " + FileName(cover));
                return false;
            }
            files.push_back({FileName(cover), handing->coverBytes});
            if (!handing->make(entry, &text, &outcome->reason))
                return false;
        }
        if (!companionText.empty())
            files.push_back({ShownPath(companion), companionText});
        // The project comes last: whoever finds it finds its companion beside it.
        files.push_back({destination, text});
        outcome->done = WriteNewFiles(files, job.force, &outcome->reason);
        if (outcome->done)
            outcome->documents.push_back(destination);
        return outcome->done;
    }

    // The copy keeps the project's name; beside it stands the companion the tool writes for
    // --template, or a copy of the project's own, whose relative template path the import
    // still takes from the project's folder, and the cover the input holds.
    PrivateProject copy;
    if (handing->useCopy) {
        // The system's drive has no name of its own.
        const std::string name =
            (project.empty() ? std::string("disc") : FileName(project.stem())) + kProjectExtension;
        if (!copy.Create(name, text, &outcome->reason))
            return false;
        std::string cover;
        std::string entry;
        if (!handing->coverBytes.empty()) {
            if (!copy.WriteFile(handing->coverName, handing->coverBytes, &cover, &outcome->reason))
                return false;
            if (!platform::AnsiFileName(cover.c_str(), &entry)) {
                outcome->reason = CodePageReason("the private folder " + cover);
                return false;
            }
            if (!handing->make(entry, &text, &outcome->reason) ||
                !copy.WriteProject(text, &outcome->reason))
                return false;
        }
        std::string companion = companionText;
        const CompanionFile own =
            handing->ownCompanion ? ReadCompanionFile(job.project) : CompanionFile();
        if (companion.empty() && own.state != CompanionFile::kAbsent &&
            ReadSmallFile(ShownPath(own.path), kDefaultMaxProject, &companion, &outcome->reason) !=
                SmallFile::kRead) {
            outcome->reason = ShownPath(own.path) + " " + outcome->reason;
            return false;
        }
        if (!companion.empty() && !copy.WriteCompanion(companion, &outcome->reason))
            return false;
    }
    const std::string handedOver = handing->useCopy ? copy.ProjectPath() : job.project;
    std::string ansiName;
    if (platform::AnsiFileName(handedOver.c_str(), &ansiName) && ansiName.size() > kMaxNamedPath) {
        outcome->reason = "its path has " + std::to_string(ansiName.size()) +
                          " bytes, more than the " + std::to_string(kMaxNamedPath) +
                          " the filter takes (move or rename the project)";
        return false;
    }
    FilterCall call(module, handedOver);
    if (!call.IsReady()) {
        outcome->reason = call.Error();
        return false;
    }
    LONG score = 0;
    if (FAILED(call.Filter()->HowCompatible(call.Name(), &score)) || score <= 0) {
        outcome->reason = std::string("not a Sleevio project: the filter reads only ") +
                          kProjectExtension + " files";
        return false;
    }
    const std::filesystem::path folder =
        handing->make ? (std::filesystem::is_directory(project) ? project : project.parent_path())
                      : project.parent_path();
    DirectoryChange change(FileName(folder));
    const ProjectFacts facts =
        InspectProject(handedOver, handing->useCopy ? &text : handing->projectFile, module->Path());
    outcome->warnings.insert(outcome->warnings.end(), facts.warnings.begin(), facts.warnings.end());
    // A project from which nothing is read is no project, unless it is empty on purpose.
    if (!facts.readSomething) {
        if (!handing->blank || !job.allowEmpty) {
            outcome->reason = handing->blank
                                  ? "the project is empty: no title and no track (--allow-empty "
                                    "imports it into the template as it is)"
                                  : NothingReadWarning();
            return false;
        }
        outcome->warnings.push_back(NothingReadWarning());
    }

    if (!facts.cover.empty() && platform::FileExists(facts.cover.c_str()) &&
        !CheckCoverPicture(ShownPath(facts.cover), ShownPath(facts.cover), job.anyCover,
                           &outcome->reason))
        return false;

    // Every file the import reads, by the system's names: none of them may be the output, nor a
    // rendering of it, which is refused before anything is written.
    std::vector<std::string> inputs;
    if (!job.project.empty())
        inputs.push_back(job.project);
    for (const std::string &ansi : {facts.templatePath, facts.companion.path, facts.cover})
        if (!ansi.empty())
            inputs.push_back(ShownPath(ansi));
    for (const std::string &rendering : handing->renderings) {
        render::RenderOptions drawing;
        drawing.page = job.renderPage;
        if (!tools::RenderFormatOf(rendering, &drawing.format))
            drawing.format = render::Format::kPdf;
        for (const std::string &file : tools::FilesARenderingMayReplace(rendering, drawing))
            if (!tools::IsApartFromInputs(file, standardOutput, inputs, &outcome->reason))
                return false;
    }
    tools::OutputFile output(destination, standardOutput, tools::OutputFile::kStaged);
    if (!output.Open(inputs, &outcome->reason))
        return false;
    // The temporary file Open made, empty: opened as it is, since truncating it again would
    // make the file system start writing it back at its close, as it does for a file replaced
    // by truncation.
    IStream *file = nullptr;
    if (FAILED(platform::OpenSystemFileStream(output.TemporaryPath().c_str(),
                                              platform::kFileStreamReadWrite, &file))) {
        outcome->reason = (destination == "-" ? std::string("standard output") : destination) +
                          ": cannot be written: " + tools::SystemReason(EIO);
        return false;
    }
    WriteWatch watch;
    watch.limit = job.limits.output;
    IStream *stream = new (std::nothrow) WatchedStream(file, &watch);
    if (stream == nullptr) {
        file->Release();
        outcome->reason = "out of memory";
        return false;
    }
    // The module enforces the template's limits in its own reading of it; the settings are put
    // back afterwards for whatever else the process hosts.
    const RecordReadLimits hostLimits = HostReadLimits();
    if (!SetHostReadLimits(ReadLimitsOf(job.limits))) {
        stream->Release();
        outcome->reason =
            "the limits cannot be handed to the filter module: " + tools::SystemReason(errno);
        return false;
    }
    const HRESULT result = call.Filter()->DoImport(call.Name(), stream, nullptr);
    SetHostReadLimits(hostLimits);
    // A refused write is the reason also when the filter failed because of it.
    const bool whole = WrittenWhole(stream);
    stream->Release();
    if (watch.failure != S_OK) {
        outcome->reason = WriteFailure(destination, watch);
        return false;
    }
    if (!whole) {
        outcome->reason = "the document written is incomplete (is the disk full?)";
        return false;
    }
    if (FAILED(result)) {
        outcome->reason = ExplainFailure(facts, job.limits);
        return false;
    }
    outcome->done = output.Commit(&outcome->reason);
    if (outcome->done)
        outcome->documents.push_back(destination);
    if (outcome->done && !facts.cover.empty())
        outcome->coverDocuments.insert(destination);
    return outcome->done;
}

// A Sleevio project: handed to the filter as it is, or as a copy when its text must change (a
// byte-order mark dropped, UTF-16 converted) or a template is chosen. bytes are the project
// file's when they are read already.
void ImportSleevioProject(FilterModule *module, const ImportJob &job, const std::string *bytes,
                          FILE *standardOutput, ImportOutcome *outcome) {
    if (job.writeProject || !job.cover.empty()) {
        const std::string given = job.writeProject && !job.cover.empty()
                                      ? "--write-project and --cover go"
                                  : job.writeProject ? "--write-project goes"
                                                     : "--cover goes";
        outcome->reason = given +
                          " with an input that is converted into a project (a cue sheet, a "
                          "burner's table, audio files, a disc)" +
                          (job.cover.empty() ? ": a Sleevio project is one already"
                                             : "; a project names its cover in its COVERBMP line");
        outcome->usage = true;
        return;
    }
    if (!CheckProjectSize(job, bytes, &outcome->reason))
        return;
    Handing handing;
    handing.output = job.output;
    handing.renderings = job.renderings;
    handing.ownCompanion = true;
    handing.projectFile = bytes;
    const bool checked = CheckProjectText(job, bytes, &handing.text, &handing.decision, outcome);
    if (!checked && !outcome->reason.empty())
        return;
    handing.blank = checked && IsBlank(handing.text);
    handing.useCopy = !job.templatePath.empty() || handing.decision.changed;
    if (!checked && handing.useCopy &&
        ReadSmallFile(job.project, job.limits.project, &handing.text, &outcome->reason) !=
            SmallFile::kRead)
        return;
    HandOver(module, job, &handing, standardOutput, outcome);
}

// The document of disc number of a set: "album (disc 2).nel" beside "album.nel".
std::string DiscOutput(const std::string &output, int number) {
    if (number == 0 || output == "-")
        return output;
    const std::filesystem::path path = FilePath(output);
    return FileName(path.parent_path() /
                    FilePath(FileName(path.stem()) + " (disc " + std::to_string(number) + ")" +
                             FileName(path.extension())));
}

// The discs to import: the one --disc-number names, else all; several only when their
// documents can be named after them.
bool ChooseDiscs(const ImportJob &job, std::vector<ConvertedDisc> *discs, std::string *reason) {
    std::string numbers;
    for (size_t i = 0; i < discs->size(); ++i)
        numbers += (i == 0                   ? ""
                    : i + 1 == discs->size() ? " and "
                                             : ", ") +
                   std::to_string((*discs)[i].number);
    if (job.discNumber != 0) {
        for (const ConvertedDisc &disc : *discs) {
            if (disc.number == job.discNumber || (disc.number == 0 && job.discNumber == 1)) {
                const ConvertedDisc chosen = disc;
                *discs = {chosen};
                return true;
            }
        }
        *reason = "there is no disc " + std::to_string(job.discNumber) +
                  (discs->size() > 1 ? ": the discs are " + numbers : ": it is one disc");
        return false;
    }
    if (discs->size() > 1 && job.outputNamed) {
        *reason = "it holds discs " + numbers +
                  ", which -o cannot name at once: choose one with --disc-number N, or leave "
                  "out -o to write one document a disc";
        return false;
    }
    if (discs->size() > 1 &&
        std::find(job.renderings.begin(), job.renderings.end(), "-") != job.renderings.end()) {
        *reason = "it holds discs " + numbers +
                  ", whose drawings standard output cannot take at once: choose one with "
                  "--disc-number N, or leave out the =- to draw each beside its document";
        return false;
    }
    return true;
}

// A converted disc: its project made in the code page of the run (UTF-8 when none is given),
// the cover named in notes, or a warning that there is none.
void ImportDisc(FilterModule *module, const ImportJob &job, const ConvertedDisc &disc, bool ofSet,
                FILE *standardOutput, ImportOutcome *outcome) {
    outcome->warnings.insert(outcome->warnings.end(), disc.warnings.begin(), disc.warnings.end());
    outcome->notes.insert(outcome->notes.end(), disc.notes.begin(), disc.notes.end());
    if (!disc.encodingNote.empty())
        outcome->encodingNote = disc.encodingNote;
    outcome->unreadableCharacters = outcome->unreadableCharacters || disc.unreadableCharacters;
    CodePageChoice utf8;
    if (job.codePage == 0 && platform::AnsiCodePage() != platform::kCodePageUtf8 &&
        !utf8.Choose(platform::kCodePageUtf8, &outcome->reason))
        return;
    Handing handing;
    handing.output = ofSet ? DiscOutput(job.output, disc.number) : job.output;
    for (const std::string &rendering : job.renderings)
        handing.renderings.push_back(
            !ofSet
                ? rendering
                : FileName(
                      FilePath(handing.output).replace_extension(FilePath(rendering).extension())));
    handing.useCopy = true;
    handing.coverName = disc.coverName;
    handing.coverBytes = disc.coverBytes;
    std::vector<std::string> notes;
    handing.make = [&](const std::string &cover, std::string *text, std::string *reason) {
        notes.clear();
        return DiscProjectText(disc, job.style, cover, text, &notes, reason);
    };
    const std::filesystem::path input = FilePath(job.project);
    const std::filesystem::path projectFolder =
        job.writeProject                       ? FilePath(handing.output).parent_path()
        : std::filesystem::is_directory(input) ? input
                                               : input.parent_path();
    std::string entry;
    if (!disc.coverPath.empty()) {
        if (!CoverEntry(FilePath(disc.coverPath), projectFolder, &entry)) {
            outcome->reason = CodePageReason("the cover picture's path " + disc.coverPath);
            return;
        }
        outcome->notes.push_back("the cover picture is " + disc.coverPath);
    }
    if (!handing.make(entry, &handing.text, &outcome->reason) ||
        !HandOver(module, job, &handing, standardOutput, outcome))
        return;
    outcome->notes.insert(outcome->notes.end(), notes.begin(), notes.end());
    // Said once the label is made: it is what the label lacks.
    if (disc.coverPath.empty() && disc.coverBytes.empty())
        outcome->warnings.push_back(
            "no cover picture: none embedded and none beside it (cover, folder, front, "
            "AlbumArt... .jpg or .png, also in scans/ or artwork/); the label keeps the "
            "template's placeholder (--cover FILE names one)");
}

// What the converters read of an input: a text's bytes when the input is a small regular file
// (then whole is set).
bool ReadInput(const ImportJob &job, bool folder, ConverterInput *input, bool *whole,
               std::string *reason) {
    input->path = job.project;
    input->files = job.files;
    input->cover = job.cover;
    input->codePage = job.codePage;
    input->verbose = job.verbose;
    *whole = false;
    if (folder || job.disc)
        return true;
    std::string bytes;
    switch (ReadSmallFile(job.project, kMaxTextInput, &bytes, reason)) {
    case SmallFile::kUnreadable:
        return false;
    case SmallFile::kTooLarge:
        reason->clear();
        return true;
    case SmallFile::kRead:
        break;
    }
    input->bytes = bytes;
    *whole = true;
    return true;
}

} // namespace

ImportOutcome ImportProject(FilterModule *module, const ImportJob &job, FILE *standardOutput) {
    ImportOutcome outcome;
    bool folder = false;
    if (!job.disc || !job.project.empty()) {
        if (!CheckInput(job, &folder, &outcome.reason))
            return outcome;
    }
    ConverterInput input;
    bool whole = false;
    if (!ReadInput(job, folder, &input, &whole, &outcome.reason))
        return outcome;
    const InputConverter *converter = ClaimingConverter(input, job.disc);
    if (converter == nullptr) {
        ImportSleevioProject(module, job, whole ? &input.bytes : nullptr, standardOutput, &outcome);
        return outcome;
    }
    std::vector<ConvertedDisc> discs;
    if (!converter->Convert(input, &discs, &outcome.reason) ||
        !ChooseDiscs(job, &discs, &outcome.reason))
        return outcome;
    for (const ConvertedDisc &disc : discs) {
        ImportDisc(module, job, disc, discs.size() > 1, standardOutput, &outcome);
        if (!outcome.reason.empty()) {
            outcome.done = false;
            break;
        }
    }
    return outcome;
}

} // namespace host
