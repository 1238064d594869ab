// VkStreamFile: the file interface over a standard bidirectional stream it owns; the base of
// VkDiskFile and VkOleStream. The stream's end-of-file, fail and bad bits are the file's state.
// Inside a compressed section reads come from the section decoder and seeks are refused.
#pragma once

#include "file/LexFile.h"

#include <iostream>
#include <memory>

class CompressedSectionDecoder;
struct CompressedSectionReader;
struct InflateBudget;

class VkStreamFile : public VkLexFile {
public:
    // The file owns stream (which may be null). bufferSize is accepted for the callers'
    // signature and not used.
    VkStreamFile(std::iostream *stream, uint32 bufferSize, BOOL primary, BOOL secondary);
    ~VkStreamFile() override;

    BOOL IsUsable() override;
    VkFile &SeekReadFrom(int32 offset, int32 origin) override;
    VkFile &SeekRead(int32 position) override;
    int32 ReadPosition() override;
    VkFile &SeekWrite(int32 position) override;
    int32 WritePosition() override;
    VkFile &ReadChar(char &ch) override;
    VkFile &ReadLine(StringBase *text) override;
    VkFile &ReadBytes(void *buffer, uint32 count) override;
    VkFile &WriteChar(const char &ch) override;
    VkFile &WriteText(const StringBase &text, uint32 count) override;
    VkFile &WriteBytes(const void *buffer, uint32 count) override;
    uint32 DataSize() override;
    BOOL AtEnd() override;
    void CloseFile() override;
    BOOL IsHealthy() override;
    BOOL IsBroken() override;
    BOOL HasFailed() override;
    void MarkBroken() override;
    void ClearState() override;
    std::iostream *UnderlyingStream() override;
    VkFile &FlushOutput() override;
    VkFile &FetchChar(char &ch) override;
    VkFile &StoreChar(const char &ch) override;
    int32 NativeHandle() override;
    BOOL OpenDecoder(int32 level) override;
    BOOL BeginCompressedSection() override;
    BOOL EndCompressedSection() override;
    uint32 ConsumedCount() override;

    // Takes stream in place of the current one and hands the current one to the caller. A
    // compressed section in progress is dropped first: it reads from the stream given back.
    virtual std::iostream *ReplaceStream(std::iostream *stream);

    // The open-mode bits of the last open (OpenMode.h).
    int32 OpenMode() const { return m_nOpenMode; }

    // The record reader's raw read (CNeltFile::ReadBytes) of a file whose state questions are
    // these: ReadBytes, then TRUE unless HasFailed, IsBroken or AtEnd would say otherwise, with
    // the same answer, found without asking them one by one.
    BOOL ReadChecked(void *buffer, uint32 count);
    // Reads count bytes when they are sure to arrive whole, with the stream in good state:
    // waiting in the stream's buffer outside a section, or decoded ahead inside one. The read
    // then ends as ReadChecked would, and as reads of its parts one after the other would. False,
    // having read nothing, otherwise.
    BOOL TakeBuffered(void *buffer, uint32 count);
    // The bytes waiting in the stream's buffer outside a section, or decoded ahead inside one,
    // at most limit of them: their count, with where they stand in bytes (0 when the stream is
    // not in good state). They stay until a read or SkipBuffered takes them; writing to another
    // file leaves them in place.
    uint32 BufferedBytes(const uint8 **bytes, uint32 limit);
    // Takes count bytes of those BufferedBytes shows, as reading them would.
    void SkipBuffered(uint32 count);

    // Lets the compressed sections read from now on inflate at most bytes in all; past that
    // their reads fail with kLimitReached. Without it sections inflate whatever their data
    // holds. False when the limit cannot be held.
    BOOL SetInflateLimit(uint64 bytes);
    // A section wanted more than the limit allowed.
    BOOL InflateLimitReached() const;
    // The system's error number of the first read of the stream that failed in the system (an
    // I/O error), in a compressed section or not; 0 when none did.
    int32 ReadError() const { return m_nReadError; }

protected:
    // Raises 28880 when the stream's fail or bad bit is set.
    void CheckStream();
    // Raises 28881 when the stream's bad bit is set.
    void CheckWrite();
    // Puts the stream into exactly the given state (bad added when it has no buffer).
    void SetStreamState(std::ios_base::iostate state);
    BOOL HasDecoder() const;
    // Reads one byte of the section: the section's result, with the byte (or 0xFF) in ch.
    int32 ReadSectionByte(char *ch);
    // Looks at the next byte without taking it; the end of the data gives 0xFF.
    char LookAhead();
    // The bytes to write while compressing: the section refuses them (there is no encoder).
    void WriteWhileCompressing(const void *buffer, uint32 count);
    // BufferedBytes without its limit, and SkipBuffered: defined inline beside them, so that
    // TakeBuffered, which the record reader calls for each header and small body, pays no
    // calls for them.
    uint32 WaitingBytes(const uint8 **bytes);
    void TakeWaitingBytes(uint32 count);

    BOOL m_bHasStream;
    std::unique_ptr<std::iostream> m_pStream;
    std::unique_ptr<CompressedSectionDecoder> m_pSectionDecoder;
    std::unique_ptr<CompressedSectionReader> m_pSectionReader;
    // Set by SetInflateLimit, shared by the sections read after it.
    std::unique_ptr<InflateBudget> m_pInflateBudget;
    int32 m_nOpenMode;
    int32 m_nReadError = 0;
};
