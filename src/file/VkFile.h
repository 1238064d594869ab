// VkFile: the one byte-stream interface of the engine, whatever holds the bytes (disk file, COM
// stream, memory block). Operations never throw: a failure records its number in the error
// state and breaks the file; read, write and seek operations return the file so that the
// caller asks HasFailed, IsBroken or AtEnd afterwards.
#pragma once

#include "file/SectionStatus.h"
#include "platform/types.h"
#include "support/PathName.h"
#include "support/StringBase.h"

#include <iosfwd>

class VkFile {
public:
    VkFile(BOOL primary, BOOL secondary);
    VkFile(const VkFile &) = delete;
    VkFile &operator=(const VkFile &) = delete;
    virtual ~VkFile();

    // The virtual operations keep this slot order.
    virtual BOOL IsExternalFile() = 0;
    virtual BOOL IsUsable() = 0;
    // origin 0: from the beginning, 1: from the current position, 2: from the end.
    virtual VkFile &SeekReadFrom(int32 offset, int32 origin) = 0;
    virtual VkFile &SeekRead(int32 position) = 0;
    virtual int32 ReadPosition() = 0;
    virtual VkFile &SeekWrite(int32 position) = 0;
    virtual int32 WritePosition() = 0;
    virtual VkFile &ReadChar(char &ch) = 0;
    virtual VkFile &ReadLine(StringBase *text) = 0;
    virtual VkFile &ReadBytes(void *buffer, uint32 count) = 0;
    virtual VkFile &WriteChar(const char &ch) = 0;
    // count 0 writes the text's whole length.
    virtual VkFile &WriteText(const StringBase &text, uint32 count) = 0;
    virtual VkFile &WriteBytes(const void *buffer, uint32 count) = 0;
    virtual uint32 DataSize() = 0;
    virtual BOOL AtEnd() = 0;
    virtual void CloseFile() = 0;
    virtual BOOL IsHealthy();
    virtual BOOL IsBroken();
    virtual BOOL HasFailed();
    virtual void MarkBroken() = 0;
    virtual void ClearState() = 0;
    // The standard stream under the file, or null.
    virtual std::iostream *UnderlyingStream() = 0;
    virtual VkFile &FlushOutput();
    virtual VkFile &FetchChar(char &ch);
    virtual VkFile &StoreChar(const char &ch);
    virtual VkFile &FetchLine(StringBase *text);
    virtual VkFile &StoreText(const StringBase &text);
    // The two option flags are stored and returned; nothing in the file layer consults them.
    virtual BOOL SetPrimaryOption(BOOL on);
    virtual BOOL SetSecondaryOption(BOOL on);
    virtual BOOL PrimaryOption();
    virtual BOOL SecondaryOption();
    // Records errorNumber (as a fault, a system error or a number-only error, by its range)
    // and breaks the file.
    virtual void RaiseError(uint32 errorNumber);
    virtual void RaiseErrorText(uint32 errorNumber, const char *text);
    virtual BOOL DescribeName(StringBase *out);
    virtual PathName FilePath();
    // Both record errorNumber with the full setter and leave the file's state alone.
    virtual BOOL ReportSystemError(uint32 errorNumber);
    virtual BOOL ReportFault(uint32 errorNumber);
    virtual int32 NativeHandle() = 0;
    virtual BOOL IsCompressing();
    // Switches compressed reading on (begins a section) or off (ends it).
    virtual BOOL SetCompressed(BOOL on);
    virtual BOOL OpenDecoder(int32 level) = 0;
    virtual BOOL BeginCompressedSection() = 0;
    virtual BOOL EndCompressedSection() = 0;

    // The status a compressed section's decoder last failed with, or a section was begun with
    // when it was not running; kRunning when none.
    SectionStatus CompressionStatus() const { return m_eCompressionStatus; }

protected:
    BOOL m_bPrimaryOption;
    BOOL m_bSecondaryOption;
    BOOL m_bCompressing;
    SectionStatus m_eCompressionStatus;
};
