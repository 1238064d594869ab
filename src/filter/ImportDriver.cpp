// The import driver: the conversion that DoImport runs, from the project to the native
// document written to the host's stream: the signature and header record, the template's
// records through the record rewriter, and the end-of-file record.
#include "filter/AnsiText.h"
#include "filter/Filter.h"
#include "filter/HostLimits.h"
#include "filter/ProjectReader.h"
#include "record/Importer.h"
#include "record/NeltFileRecord.h"
#include "record/RecordTags.h"

#include <memory>
#include <string>

namespace {

// The output's file header record: who made the document, in the header's field layout.
bool WriteHeader(CNelExport *exporter) {
    CNeltFileRecord header(kTagFileHeader, CNeltFileRecord::kOpenEnded);
    const bool built = header.Prepare(FALSE) && header.PutBytes("QVD", 3) && header.PutUInt32(1) &&
                       header.PutUInt32(0) && header.PutUInt32(0) &&
                       header.PutAsciiText("SleevioFilter") && header.PutAsciiText("1.0") &&
                       header.PutAsciiText("");
    return built && exporter->WriteRecord(&header, nullptr);
}

} // namespace

HRESULT CFilter::ImportProject(BSTR bsImportName, IStream *pNelStream) {
    if (!ReadProjectWithCaptions(bsImportName))
        return E_FAIL;
    m_pExporter.reset(CreateExporter());
    bool written =
        m_pExporter && m_pExporter->OpenStream(pNelStream) && WriteHeader(m_pExporter.get());
    if (written) {
        // The template's own header is its record 1: its first content record is number 2,
        // the number of the output record after the header written above.
        m_nNextRecord = 2;
        std::unique_ptr<CImporter> importer(CreateImporter(HostReadLimits()));
        // Records the rewriter would write as they stand go from the template's buffer to the
        // output in runs, without a record buffer each.
        RecordCopy copy;
        copy.context = this;
        copy.copies = &CFilter::OnTemplateCopy;
        copy.take = &CFilter::OnTemplateRun;
        // A path the platform cannot take is refused whole: cut, it would name another file.
        std::string path;
        written = importer && BstrToAnsiPath(m_bsTemplatePath.Get(), kMaxComposedPath, &path) &&
                  importer->OpenFile(path.c_str()) &&
                  importer->SetRecordCallback(this, &CFilter::OnTemplateRecord) &&
                  importer->SetRecordCopy(copy) && importer->ReadAllRecords();
    }
    written = written && m_pExporter->WriteTagOnlyRecord(kTagEndOfFile, nullptr);
    // The document is whole only when every byte reached the host's stream, the last flush
    // included; the host is told to discard anything less.
    written = written && m_pExporter->DestinationHealthy();
    m_pExporter.reset();
    m_pictures.Clear();
    return written ? S_OK : E_FAIL;
}
