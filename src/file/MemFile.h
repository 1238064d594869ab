// VkMemFile: the file interface over a block of memory. Mode 0 reads a block the caller owns;
// mode 1 writes into a block of the block manager that grows by 1024 bytes as data arrives.
#pragma once

#include "file/LexFile.h"

class VkMemFile : public VkLexFile {
public:
    VkMemFile(BOOL primary, BOOL secondary);
    ~VkMemFile() override;

    // Opens for reading the size bytes at data (mode 0), or for writing an owned block of
    // size bytes, 1024 when size is 0 (mode 1). Another mode changes nothing.
    BOOL OpenBlock(void *data, uint32 size, int32 mode);
    // The owned block's address and allocated size (write mode).
    BOOL BlockInfo(void **data, uint32 *size);

    BOOL IsExternalFile() override;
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
    // The size given at open (mode 0) or the block's allocated size (mode 1).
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
    int32 NativeHandle() override;
    BOOL OpenDecoder(int32 level) override;
    BOOL BeginCompressedSection() override;
    BOOL EndCompressedSection() override;

private:
    static const int32 kModeRead = 0;
    static const int32 kModeWrite = 1;

    void Seek(int64 position);
    void ReleaseBlock();

    int32 m_nBlockHandle = 0;
    uint8 *m_pData = nullptr;
    uint32 m_nSize = 0;
    uint32 m_nPosition = 0;
    BOOL m_bOpen = FALSE;
    int32 m_nMode = kModeRead;
    BOOL m_bError = FALSE;
};
