// CFilter, the import filter object: the host's IKPFilter and ISupportErrorInfo on an
// aggregatable COM identity, and the state of one conversion (substitution tables, template
// path, exporter, record counter) that the project reader fills and the import uses.
#pragma once

#include "filter/HostInterfaces.h"
#include "filter/PictureFile.h"
#include "filter/StringList.h"
#include "filter/TrackTable.h"
#include "platform/bstr.h"
#include "platform/com.h"
#include "platform/types.h"
#include "record/Exporter.h"

#include <memory>

class CNeltFileRecord;
class TocScanner;

class CFilter final : public IKPFilter, public ISupportErrorInfo {
public:
    // pOuter is the controlling unknown when the object is aggregated, else null. The
    // reference count starts at 0.
    explicit CFilter(IUnknown *pOuter);
    CFilter(const CFilter &) = delete;
    CFilter &operator=(const CFilter &) = delete;
    ~CFilter();

    // The object's own, non-delegating unknown: what an aggregating outer object holds.
    IUnknown *InnerUnknown() { return &m_innerUnknown; }

    // IUnknown, delegated to the controlling unknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IKPFilter.
    HRESULT STDMETHODCALLTYPE HowCompatible(BSTR bsImportName, LONG *pScore) override;
    HRESULT STDMETHODCALLTYPE DoImport(BSTR bsImportName, IStream *pNelStream,
                                       IKPFCallback *pCallback) override;
    HRESULT STDMETHODCALLTYPE PrepareExport(BSTR bsExportName, BSTR *pbsConfigXML) override;
    HRESULT STDMETHODCALLTYPE DoExport(BSTR bsExportName, IStream *pNelStream,
                                       IKPFCallback *pCallback) override;

    // ISupportErrorInfo.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // Project reader. True when path names a project by kProjectExtension (the file need
    // not exist); the tables and the template path are then read afresh. False, with nothing
    // changed, for any other name.
    BOOL ReadProject(BSTR path);
    // True when ReadProject succeeds for path, found from the name alone, without reading.
    static BOOL NamesProject(BSTR path);
    // ReadProject, then the caption entries when it returned true.
    BOOL ReadProjectWithCaptions(BSTR path);
    // ReadProject's tables, read from the project file's bytes, which a host that has read them
    // already hands over; the companion file and the template path are not looked at (the
    // template path stays empty).
    BOOL ReadProjectBytes(BSTR path, const char *bytes, size_t length);
    // The template path named by the companion file at xmlPath when the file has the
    // companion's shape and the template exists; otherwise none.
    platform::BstrHolder ReadCompanionXml(const char *xmlPath);

    // Import driver: the conversion DoImport runs; S_OK or E_FAIL.
    HRESULT ImportProject(BSTR bsImportName, IStream *pNelStream);
    // Record rewriter: the per-record work of an import, and the plain function installed as
    // the importer's record callback with the filter object as context.
    int32 RewriteRecord(CNeltFileRecord *record);
    static int32 OnTemplateRecord(void *context, CNeltFileRecord *record);
    // The record copy beside the callback (RecordCallback.h): a record that RewriteRecord
    // would write as it stands, numbered in step, is counted as written and goes to the
    // exporter with its run, untouched.
    static BOOL OnTemplateCopy(void *context, uint32 tag, const uint8 *body, uint32 size,
                               int32 sequenceNumber);
    static void OnTemplateRun(void *context, const uint8 *records, uint32 size, uint32 count);

    // The conversion state, for inspection.
    const StringList &TextKeys() const { return m_aTextKeys; }
    const StringList &TextValues() const { return m_aTextValues; }
    const StringList &PictureKeys() const { return m_aPictureKeys; }
    const StringList &PicturePaths() const { return m_aPicturePaths; }
    BSTR TemplatePath() const { return m_bsTemplatePath.Get(); }
    const TrackTable &Tracks() const { return m_mapTracks; }
    int32 NextRecord() const { return m_nNextRecord; }

private:
    // The unknown that owns the reference count and answers QueryInterface for the object.
    class CInnerUnknown final : public IUnknown {
    public:
        explicit CInnerUnknown(CFilter *owner) : m_pOwner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;

    private:
        CFilter *m_pOwner;
    };

    void ClearProject();
    void ReadProjectFile(const char *path);
    // The title, name, cover and track lines, as far as they match.
    void ReadProjectLines(TocScanner *scanner);
    // Appends key and value to a pair of parallel lists, both or neither.
    static bool AppendEntry(StringList *keys, StringList *values, const char16_t *key, BSTR value);
    bool AppendTrack(int32 number, int32 minutes, int32 seconds, BSTR title);

    // The exporter of the import under way, null outside DoImport; the record rewriter writes
    // through it.
    std::unique_ptr<CNelExport> m_pExporter;
    // The sequence number the next record written for a template record is to carry.
    int32 m_nNextRecord = 2;
    StringList m_aTextKeys;
    StringList m_aTextValues;
    StringList m_aPictureKeys;
    StringList m_aPicturePaths;
    platform::BstrHolder m_bsTemplatePath;
    TrackTable m_mapTracks;
    // The picture files the import under way has read, for its records that show them again.
    PictureReader m_pictures;

    // Single-threaded: the object lives in the apartment that created it.
    ULONG m_nRefCount = 0;
    CInnerUnknown m_innerUnknown;
    // Not owned: the outer object when aggregated, else m_innerUnknown.
    IUnknown *m_pControllingUnknown;
};
