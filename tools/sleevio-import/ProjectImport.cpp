// The filter reads a missing .toc file as an empty project and still imports the default
// template, so the host refuses a project file that does not exist before calling the filter.
// After the import the written document is read back through the record engine: the filter
// does not check its writes, and a full disk must not pass for a finished document.
#include "ProjectImport.h"

#include "HostSystem.h"
#include "ImportDiagnosis.h"
#include "OutputFile.h"
#include "TemplateCheck.h"
#include "platform/bstr.h"

#include <filesystem>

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

bool ProjectExists(const std::string &project, std::string *reason) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(FilePath(project), failure);
    if (status.type() == std::filesystem::file_type::not_found) {
        *reason = "no such project";
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        *reason = "a folder, not a project file";
        return false;
    }
    if (failure) {
        *reason = "cannot be read: " + failure.message();
        return false;
    }
    return true;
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

ImportOutcome ImportProject(FilterModule *module, const ImportJob &job, FILE *standardOutput) {
    ImportOutcome outcome;
    if (!ProjectExists(job.project, &outcome.reason))
        return outcome;
    FilterCall call(module, job.project);
    if (!call.IsReady()) {
        outcome.reason = call.Error();
        return outcome;
    }
    LONG score = 0;
    if (FAILED(call.Filter()->HowCompatible(call.Name(), &score)) || score <= 0) {
        outcome.reason = "not a Sleevio project: the filter reads only .toc files";
        return outcome;
    }
    const ProjectFacts facts = InspectProject(job.project, module->Path());
    outcome.warnings = facts.warnings;

    OutputFile output(job.output, standardOutput);
    IStream *stream = nullptr;
    if (!output.Open(&stream, &outcome.reason))
        return outcome;
    DirectoryChange change(FileName(FilePath(job.project).parent_path()));
    const HRESULT result = call.Filter()->DoImport(call.Name(), stream, nullptr);
    stream->Release();
    if (FAILED(result)) {
        outcome.reason = ExplainFailure(job.project, facts);
        return outcome;
    }
    const TemplateCheck written = CheckWrittenDocument(output.TemporaryPath());
    if (written.result != TemplateCheck::kReadable) {
        outcome.reason = "the document written is incomplete (is the disk full?)";
        return outcome;
    }
    outcome.done = output.Commit(&outcome.reason);
    return outcome;
}

} // namespace host
