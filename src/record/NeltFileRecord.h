// CNeltFileRecord: one record of the native format in memory (tag, body, cursor and type log)
// with typed little-endian writes and reads; MorvaneFileRecord, the reader's record, applies a
// coordinate origin to its point, ordinate and matrix fields.
#pragma once

#include "platform/bstr.h"
#include "platform/types.h"
#include "record/RecordTypes.h"
#include "record/TypeList.h"
#include "support/Memory.h"

#include <memory>

class StringBase;

class CNeltFileRecord {
public:
    // Declared size of a record whose size is not known when writing starts.
    static const uint32 kOpenEnded = 0xFFFFFFFFu;
    // Fixed declared sizes from here on are refused by Prepare.
    static const uint32 kFixedSizeLimit = 0x80000000u;
    // Open-ended bodies grow by this much whenever a write reaches the end; growth stops short
    // of 4 GiB, so a body size never reads as kOpenEnded.
    static const uint32 kGrowthStep = 256;

    CNeltFileRecord(uint32 tag, uint32 declaredSize);

    CNeltFileRecord(const CNeltFileRecord &) = delete;
    CNeltFileRecord &operator=(const CNeltFileRecord &) = delete;

    // The virtual operations, in slot order.
    virtual ~CNeltFileRecord();
    // A plain record with the same tag, body and sequence number, fixed at this BodySize; the
    // type log is not copied. Null when memory runs out or a body to copy is missing.
    virtual CNeltFileRecord *Clone();
    virtual BOOL Prepare(BOOL zeroFill);
    virtual BOOL Reset(uint32 tag, uint32 declaredSize);

    virtual BOOL PutByte(uint8 value);
    virtual BOOL PutUInt32(uint32 value);
    virtual BOOL PutInt32(int32 value);
    virtual BOOL PutAuxInt32(int32 value);
    virtual BOOL PutUInt16(uint16 value);
    virtual BOOL PutInt16(int16 value);
    virtual BOOL PutBytes(const void *data, uint32 count);
    virtual BOOL PutFloat32(float value);
    virtual BOOL PutDouble(double value);
    virtual BOOL PutFixed16(int32 value);
    virtual BOOL PutAltInt32(int32 value);
    virtual BOOL PutWideChar(uint16 unit);
    virtual BOOL PutWideChars(const uint16 *units, uint32 count);
    virtual BOOL PutPoint(const Point *point);
    virtual BOOL PutPointOffset(const Point *point, int32 dx, int32 dy);
    virtual BOOL PutPointInterleaved(const Point *point);
    virtual BOOL PutPointInterleavedOffset(const Point *point, int32 dx, int32 dy);
    virtual BOOL PutXOrdinate(int32 x);
    virtual BOOL PutYOrdinate(int32 y);
    virtual BOOL PutBlock10(const uint8 *block);
    virtual BOOL PutAsciiText(const char *text);
    virtual BOOL PutWideFromAnsi(const char *text);
    virtual BOOL PutWideBstr(const platform::SharedBstr &text);
    virtual BOOL PutMatrix(const Matrix *matrix);
    virtual BOOL PutMatrixOffset(const Matrix *matrix, int32 dx, int32 dy);

    virtual uint32 Tag() const;
    // The capacity when fixed; the bytes written so far when open-ended.
    virtual uint32 BodySize() const;
    // The body buffer, null before Prepare. The record file reader fills it directly.
    virtual uint8 *Body() const;
    virtual FTTypeList *TypeList() const;
    virtual int32 SequenceNumber() const;
    virtual void SetSequenceNumber(int32 number);
    virtual BOOL AtDataEnd() const;
    virtual void Rewind();

    virtual BOOL FetchByte(uint8 *value);
    virtual BOOL FetchByteAlt(uint8 *value);
    virtual BOOL FetchUInt32(uint32 *value);
    virtual BOOL FetchInt32(int32 *value);
    virtual BOOL FetchInt32OrKeep(int32 *value);
    virtual BOOL FetchUInt16(uint16 *value);
    virtual BOOL FetchInt16(int16 *value);
    virtual BOOL FetchBytes(void *destination, uint32 count);
    // As FetchBytes, but true without reading when the cursor is already at the end.
    virtual BOOL FetchBytesOrKeep(void *destination, uint32 count);
    virtual BOOL FetchFloat32(float *value);
    virtual BOOL FetchDouble(double *value);
    virtual BOOL FetchDoubleOrKeep(double *value);
    virtual BOOL FetchFixed16(int32 *value);
    virtual BOOL FetchAltInt32(int32 *value);
    virtual BOOL FetchWideChar(uint16 *unit);
    virtual BOOL FetchPoint(Point *point);
    virtual BOOL FetchPointOffset(Point *point, int32 dx, int32 dy);
    // A null destination succeeds without reading.
    virtual BOOL FetchPointInterleaved(Point *point);
    virtual BOOL FetchPointInterleavedOffset(Point *point, int32 dx, int32 dy);
    virtual BOOL FetchXOrdinate(int32 *x);
    virtual BOOL FetchYOrdinate(int32 *y);
    virtual BOOL FetchBlock10(uint8 *block);
    // Zero-terminated UTF-16 text into at most capacity bytes of 8-bit text, terminator
    // included; a text that does not fit fails and leaves an unterminated prefix.
    virtual BOOL FetchWideToAnsi(char *buffer, int32 capacity);
    virtual BOOL FetchWideToString(StringBase *text);
    virtual BOOL FetchAsciiText(char *buffer, int32 capacity);
    // Zero-terminated UTF-16 text into text, at most limit units of it (at least one unit is
    // read); the rest of a longer text stays unread.
    virtual BOOL FetchWideBstr(platform::SharedBstr &text, int32 limit);
    virtual BOOL FetchMatrix(Matrix *matrix);
    virtual BOOL FetchMatrixOffset(Matrix *matrix, int32 dx, int32 dy);

    // For the record file reader, which fills bodies in steps so that a size field alone
    // never forces a large allocation: makes a prepared record's body newSize bytes long,
    // keeping its content and zeroing the new bytes. A fixed record's declared size follows
    // (newSize below 2^31); an open-ended record only gains room. newSize may not shrink the
    // body. False, with the record unchanged, when unprepared or out of memory.
    BOOL GrowBody(uint32 newSize);
    // Whether any byte of the body's buffer, wherever the cursor is, is value: a reader can
    // know before reading a field that it cannot hold it.
    BOOL BufferHolds(uint8 value) const;
    // For the record file reader, which hands one record after another to the handlers: makes
    // this record what a new CNeltFileRecord (tag, declaredSize) is after Prepare(FALSE), with
    // the same result, keeping the body's memory for a size that needs a body.
    BOOL Renew(uint32 tag, uint32 declaredSize);
    // Renew for a reader that fills every byte of the body before anyone sees it: the body's
    // bytes are left as the kept memory holds them.
    BOOL RenewForFill(uint32 tag, uint32 declaredSize);

private:
    // True for the engine's own classes, whose byte and text operations are CNeltFileRecord's:
    // a read or write may then move many bytes at once with the same result.
    BOOL UsesOwnByteOperations() const;
    BOOL LogCode(uint8 code);
    void EndLog(BOOL logged);
    // count bytes of value, least significant first, through PutBytes.
    BOOL PutLittleEndian(uint64 value, uint32 count);
    BOOL PutCoded(uint8 code, uint64 value, uint32 count);
    BOOL ResizeBody(uint32 newCapacity);
    BOOL Refit(uint32 tag, uint32 declaredSize, BOOL zero);
    BOOL GrowOpenEnded();

    BOOL m_bReady;
    uint32 m_nTag;
    uint32 m_nCapacity;
    uint32 m_nDeclaredSize;
    BOOL m_bFixed;
    int32 m_nSequenceNumber;
    std::unique_ptr<uint8, BlockDeleter> m_pBody;
    // The bytes the block holds: m_nCapacity or more, kept from one renewal to the next.
    uint32 m_nAllocated = 0;
    // ResizeBody zeroes the bytes a body gains (all but a RenewForFill).
    BOOL m_bZeroNewBytes = TRUE;
    // A block up to this size is kept however small the body it holds.
    static constexpr uint32 kKeptBlockSize = 0x10000;
    uint32 m_nCursor;
    BOOL m_bOverflow;
    std::unique_ptr<FTTypeList> m_pTypeList;
};

// The record the record file reader hands to handlers. Its writes subtract the origin from
// coordinates and its reads add it; with the origin at 0, 0 it behaves exactly as its base.
class MorvaneFileRecord : public CNeltFileRecord {
public:
    MorvaneFileRecord(uint32 tag, uint32 declaredSize);
    ~MorvaneFileRecord() override;

    BOOL PutPoint(const Point *point) override;
    BOOL PutPointInterleaved(const Point *point) override;
    BOOL PutXOrdinate(int32 x) override;
    BOOL PutYOrdinate(int32 y) override;
    BOOL PutMatrix(const Matrix *matrix) override;
    BOOL FetchPoint(Point *point) override;
    BOOL FetchPointInterleaved(Point *point) override;
    BOOL FetchXOrdinate(int32 *x) override;
    BOOL FetchYOrdinate(int32 *y) override;
    BOOL FetchMatrix(Matrix *matrix) override;

    void SetOrigin(int32 x, int32 y);
    int32 OriginX() const { return m_nOriginX; }
    int32 OriginY() const { return m_nOriginY; }

private:
    int32 m_nOriginX;
    int32 m_nOriginY;
};
