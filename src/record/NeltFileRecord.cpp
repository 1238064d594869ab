// CNeltFileRecord and MorvaneFileRecord. Every write ends in PutByte and every read in
// FetchByte, so the cursor, the bounds and the overflow rule live in those two; values are
// encoded byte by byte, least significant first, whatever the host's byte order.
#include "record/NeltFileRecord.h"

#include <cstring>
#include <new>
#include <typeinfo>

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "record floats are IEEE 4 and 8 bytes");

namespace {

const uint32 kBlock10Size = 10;
const int32 kMatrixKind = 5;

// Coordinates add and negate modulo 2^32, as the format's arithmetic does.
int32 WrapAdd(int32 a, int32 b) {
    return static_cast<int32>(static_cast<uint32>(a) + static_cast<uint32>(b));
}

int32 WrapNegate(int32 a) {
    return static_cast<int32>(0u - static_cast<uint32>(a));
}

} // namespace

// ---- Construction and state -----------------------------------------------------------------

CNeltFileRecord::CNeltFileRecord(uint32 tag, uint32 declaredSize)
    : m_bReady(FALSE), m_nTag(tag), m_nCapacity(0), m_nDeclaredSize(declaredSize),
      m_bFixed(declaredSize != kOpenEnded), m_nSequenceNumber(0), m_nCursor(0), m_bOverflow(FALSE) {
}

CNeltFileRecord::~CNeltFileRecord() = default;

CNeltFileRecord *CNeltFileRecord::Clone() {
    const uint32 size = BodySize();
    std::unique_ptr<CNeltFileRecord> copy(new (std::nothrow) CNeltFileRecord(m_nTag, size));
    if (!copy)
        return nullptr;
    if (size != 0) {
        if (!m_pBody || !copy->Prepare(FALSE) || !copy->m_pBody)
            return nullptr;
        std::memcpy(copy->m_pBody.get(), m_pBody.get(), size);
    }
    if (m_nSequenceNumber > 0)
        copy->m_nSequenceNumber = m_nSequenceNumber;
    return copy.release();
}

BOOL CNeltFileRecord::Prepare(BOOL zeroFill) {
    if (!m_bReady) {
        if (m_bFixed && m_nDeclaredSize >= kFixedSizeLimit)
            return FALSE;
        const uint32 size = m_bFixed ? m_nDeclaredSize : kGrowthStep;
        // A fixed size of 0 is ready without any buffer.
        if (size != 0 && !ResizeBody(size))
            return FALSE;
        m_bReady = TRUE;
    }
    if (zeroFill && m_pBody)
        std::memset(m_pBody.get(), 0, m_nCapacity);
    // Without a log the record still works; its writes are simply not logged. A log that
    // never logged anything is a new one already.
    if (!m_pTypeList)
        m_pTypeList.reset(new (std::nothrow) FTTypeList);
    else
        m_pTypeList->Restart();
    return m_bReady;
}

BOOL CNeltFileRecord::Reset(uint32 tag, uint32 declaredSize) {
    return Renew(tag, declaredSize);
}

BOOL CNeltFileRecord::Renew(uint32 tag, uint32 declaredSize) {
    return Refit(tag, declaredSize, TRUE);
}

BOOL CNeltFileRecord::RenewForFill(uint32 tag, uint32 declaredSize) {
    return Refit(tag, declaredSize, FALSE);
}

BOOL CNeltFileRecord::Refit(uint32 tag, uint32 declaredSize, BOOL zero) {
    // The block is kept whatever the size, also one that needs no body (which then shows
    // none), so that a reader going from record to record allocates only to grow.
    m_bReady = FALSE;
    m_nTag = tag;
    m_nCapacity = 0;
    m_nDeclaredSize = declaredSize;
    m_bFixed = declaredSize != kOpenEnded;
    m_nSequenceNumber = 0;
    m_nCursor = 0;
    m_bOverflow = FALSE;
    m_bZeroNewBytes = zero;
    const BOOL prepared = Prepare(FALSE);
    m_bZeroNewBytes = TRUE;
    return prepared;
}

BOOL CNeltFileRecord::GrowBody(uint32 newSize) {
    if (!m_bReady || newSize < m_nCapacity)
        return FALSE;
    if (m_bFixed ? newSize >= kFixedSizeLimit : newSize == kOpenEnded)
        return FALSE;
    if (newSize > m_nCapacity && !ResizeBody(newSize))
        return FALSE;
    if (m_bFixed)
        m_nDeclaredSize = newSize;
    return TRUE;
}

// New bytes are zeroed so that no body ever exposes uninitialised memory, unless the reader
// that renewed the record fills them all. The block is reallocated only to grow, or to give
// back most of a large one that a much smaller body now uses.
BOOL CNeltFileRecord::ResizeBody(uint32 newCapacity) {
    const bool shrink = m_nAllocated > kKeptBlockSize && newCapacity < m_nAllocated / 4;
    if (newCapacity > m_nAllocated || shrink) {
        void *resized = ReallocBlock(m_pBody.get(), newCapacity);
        if (!resized)
            return FALSE;
        m_pBody.release();
        m_pBody.reset(static_cast<uint8 *>(resized));
        m_nAllocated = newCapacity;
    }
    if (m_bZeroNewBytes && newCapacity > m_nCapacity)
        std::memset(m_pBody.get() + m_nCapacity, 0, newCapacity - m_nCapacity);
    m_nCapacity = newCapacity;
    return TRUE;
}

// The body size must stay below kOpenEnded, which would read as "open-ended" to anyone
// taking it as a declared size.
BOOL CNeltFileRecord::GrowOpenEnded() {
    if (!m_pBody || kOpenEnded - m_nCapacity <= kGrowthStep)
        return FALSE;
    return ResizeBody(m_nCapacity + kGrowthStep);
}

uint32 CNeltFileRecord::Tag() const {
    return m_nTag;
}

uint32 CNeltFileRecord::BodySize() const {
    return m_bFixed ? m_nCapacity : m_nCursor;
}

uint8 *CNeltFileRecord::Body() const {
    return m_nCapacity != 0 ? m_pBody.get() : nullptr;
}

FTTypeList *CNeltFileRecord::TypeList() const {
    return m_pTypeList.get();
}

int32 CNeltFileRecord::SequenceNumber() const {
    return m_nSequenceNumber;
}

void CNeltFileRecord::SetSequenceNumber(int32 number) {
    m_nSequenceNumber = number;
}

BOOL CNeltFileRecord::BufferHolds(uint8 value) const {
    return m_pBody && m_nCapacity > 0 && std::memchr(m_pBody.get(), value, m_nCapacity) != nullptr;
}

BOOL CNeltFileRecord::UsesOwnByteOperations() const {
    // The reader's records first: a type other than the one asked about is told from it by its
    // name, a string comparison.
    const std::type_info &type = typeid(*this);
    return type == typeid(MorvaneFileRecord) || type == typeid(CNeltFileRecord);
}

BOOL CNeltFileRecord::AtDataEnd() const {
    return !(m_bFixed && m_nCursor < m_nDeclaredSize);
}

void CNeltFileRecord::Rewind() {
    m_nCursor = 0;
}

// ---- Logging ------------------------------------------------------------------------------
// A typed write whose code the log accepts keeps the log busy until it returns, so the writes
// it makes on its own behalf log nothing.

BOOL CNeltFileRecord::LogCode(uint8 code) {
    return m_pTypeList && m_pTypeList->AddCode(code);
}

void CNeltFileRecord::EndLog(BOOL logged) {
    if (logged)
        m_pTypeList->ClearBusy();
}

// ---- Writes -------------------------------------------------------------------------------

BOOL CNeltFileRecord::PutByte(uint8 value) {
    if (m_bOverflow)
        return FALSE;
    const BOOL logged = LogCode(kTypeByte);
    BOOL ok = TRUE;
    if (m_nCursor >= m_nCapacity) {
        if (m_bFixed) {
            m_bOverflow = TRUE;
            ok = FALSE;
        } else {
            ok = GrowOpenEnded();
        }
    }
    if (ok)
        m_pBody.get()[m_nCursor++] = value;
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutLittleEndian(uint64 value, uint32 count) {
    uint8 bytes[8];
    for (uint32 i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8>(value >> (8 * i));
    return PutBytes(bytes, count);
}

BOOL CNeltFileRecord::PutCoded(uint8 code, uint64 value, uint32 count) {
    const BOOL logged = LogCode(code);
    const BOOL ok = PutLittleEndian(value, count);
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutUInt32(uint32 value) {
    return PutCoded(kTypeUInt32, value, 4);
}

BOOL CNeltFileRecord::PutInt32(int32 value) {
    return PutCoded(kTypeInt32, static_cast<uint32>(value), 4);
}

BOOL CNeltFileRecord::PutAuxInt32(int32 value) {
    return PutCoded(kTypeAuxInt32, static_cast<uint32>(value), 4);
}

BOOL CNeltFileRecord::PutUInt16(uint16 value) {
    return PutCoded(kTypeUInt16, value, 2);
}

BOOL CNeltFileRecord::PutInt16(int16 value) {
    return PutCoded(kTypeInt16, static_cast<uint16>(value), 2);
}

BOOL CNeltFileRecord::PutBytes(const void *data, uint32 count) {
    if (!data)
        return FALSE;
    const BOOL logged = LogCode(kTypeBytes);
    if (logged)
        m_pTypeList->AddLength(count);
    const uint8 *bytes = static_cast<const uint8 *>(data);
    BOOL ok = TRUE;
    if (UsesOwnByteOperations() && !m_bOverflow && (!m_pTypeList || m_pTypeList->IsBusy()) &&
        uint64(m_nCapacity) - m_nCursor >= count) {
        // What PutByte does byte by byte when the room is known and the log takes no code: the
        // bytes in one copy (a picture's are many).
        if (count > 0)
            std::memcpy(m_pBody.get() + m_nCursor, bytes, count);
        m_nCursor += count;
    } else {
        for (uint32 i = 0; ok && i < count; ++i)
            ok = PutByte(bytes[i]);
    }
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutFloat32(float value) {
    uint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutCoded(kTypeFloat32, bits, 4);
}

BOOL CNeltFileRecord::PutDouble(double value) {
    uint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutCoded(kTypeDouble, bits, 8);
}

BOOL CNeltFileRecord::PutFixed16(int32 value) {
    return PutCoded(kTypeInt32, static_cast<uint32>(value), 4);
}

BOOL CNeltFileRecord::PutAltInt32(int32 value) {
    return PutCoded(kTypeInt32, static_cast<uint32>(value), 4);
}

BOOL CNeltFileRecord::PutWideChar(uint16 unit) {
    return PutCoded(kTypeWideChar, unit, 2);
}

BOOL CNeltFileRecord::PutWideChars(const uint16 *units, uint32 count) {
    if (count == 0)
        return TRUE;
    if (!units)
        return FALSE;
    if (UsesOwnByteOperations() && !m_bOverflow && m_pTypeList && !m_pTypeList->IsBusy() &&
        uint64(m_nCapacity) - m_nCursor >= 2 * uint64(count)) {
        // PutWideChar unit by unit with the room known: its code logged (the bytes then log
        // nothing), all the codes at once when the log takes them; or without a log entry the
        // bytes written by PutBytes as before.
        if (m_pTypeList->AddCodes(kTypeWideChar, count)) {
            uint8 *out = m_pBody.get() + m_nCursor;
            if (kHostLittleEndian) {
                std::memcpy(out, units, 2 * size_t(count));
            } else {
                for (uint32 i = 0; i < count; ++i) {
                    out[2 * i] = uint8(units[i]);
                    out[2 * i + 1] = uint8(units[i] >> 8);
                }
            }
            m_nCursor += 2 * count;
            return TRUE;
        }
        for (uint32 i = 0; i < count; ++i) {
            const uint8 bytes[2] = {uint8(units[i]), uint8(units[i] >> 8)};
            const BOOL logged = LogCode(kTypeWideChar);
            if (!logged) {
                if (!PutBytes(bytes, 2))
                    return FALSE;
                continue;
            }
            m_pBody.get()[m_nCursor++] = bytes[0];
            m_pBody.get()[m_nCursor++] = bytes[1];
            EndLog(logged);
        }
        return TRUE;
    }
    BOOL ok = TRUE;
    for (uint32 i = 0; ok && i < count; ++i)
        ok = PutWideChar(units[i]);
    return ok;
}

BOOL CNeltFileRecord::PutPoint(const Point *point) {
    return PutPointOffset(point, 0, 0);
}

BOOL CNeltFileRecord::PutPointOffset(const Point *point, int32 dx, int32 dy) {
    if (!point)
        return FALSE;
    const BOOL logged = LogCode(kTypePoint);
    const BOOL ok = PutInt32(WrapAdd(point->x, dx)) && PutInt32(WrapAdd(point->y, dy));
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutPointInterleaved(const Point *point) {
    return PutPointInterleavedOffset(point, 0, 0);
}

// The bytes of x and y alternate, most significant first.
BOOL CNeltFileRecord::PutPointInterleavedOffset(const Point *point, int32 dx, int32 dy) {
    if (!point)
        return FALSE;
    const uint32 x = static_cast<uint32>(WrapAdd(point->x, dx));
    const uint32 y = static_cast<uint32>(WrapAdd(point->y, dy));
    const BOOL logged = LogCode(kTypeInterleavedPoint);
    BOOL ok = TRUE;
    for (int shift = 24; ok && shift >= 0; shift -= 8)
        ok = PutByte(static_cast<uint8>(x >> shift)) && PutByte(static_cast<uint8>(y >> shift));
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutXOrdinate(int32 x) {
    return PutInt32(x);
}

BOOL CNeltFileRecord::PutYOrdinate(int32 y) {
    return PutInt32(y);
}

BOOL CNeltFileRecord::PutBlock10(const uint8 *block) {
    if (!block)
        return FALSE;
    BOOL ok = TRUE;
    for (uint32 i = 0; ok && i < kBlock10Size; ++i)
        ok = PutByte(block[i]);
    return ok;
}

BOOL CNeltFileRecord::PutMatrix(const Matrix *matrix) {
    return PutMatrixOffset(matrix, 0, 0);
}

BOOL CNeltFileRecord::PutMatrixOffset(const Matrix *matrix, int32 dx, int32 dy) {
    if (!matrix)
        return FALSE;
    return PutFixed16(matrix->a) && PutFixed16(matrix->b) && PutFixed16(matrix->c) &&
           PutFixed16(matrix->d) && PutInt32(WrapAdd(matrix->e, dx)) &&
           PutInt32(WrapAdd(matrix->f, dy));
}

// ---- Reads --------------------------------------------------------------------------------

namespace {

// Reads sizeof(U) bytes, least significant first; the destination changes only when every byte
// was read. Starting from the destination's own bytes makes a kept read give its value back.
template <typename U> BOOL FetchLittleEndian(CNeltFileRecord &record, U *value, BOOL orKeep) {
    if (!value)
        return FALSE;
    uint8 bytes[sizeof(U)];
    for (uint32 i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<uint8>(*value >> (8 * i));
    if (!(orKeep ? record.FetchBytesOrKeep(bytes, sizeof(U)) : record.FetchBytes(bytes, sizeof(U))))
        return FALSE;
    U result = 0;
    for (uint32 i = 0; i < sizeof(U); ++i)
        result = static_cast<U>(result | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
    *value = result;
    return TRUE;
}

template <typename S, typename U> BOOL FetchSigned(CNeltFileRecord &record, S *value, BOOL orKeep) {
    if (!value)
        return FALSE;
    U bits = static_cast<U>(*value);
    if (!FetchLittleEndian(record, &bits, orKeep))
        return FALSE;
    *value = static_cast<S>(bits);
    return TRUE;
}

template <typename F, typename U>
BOOL FetchFloating(CNeltFileRecord &record, F *value, BOOL orKeep) {
    if (!value)
        return FALSE;
    U bits;
    std::memcpy(&bits, value, sizeof bits);
    if (!FetchLittleEndian(record, &bits, orKeep))
        return FALSE;
    std::memcpy(value, &bits, sizeof bits);
    return TRUE;
}

} // namespace

BOOL CNeltFileRecord::FetchByte(uint8 *value) {
    if (!value || m_nCursor >= m_nCapacity)
        return FALSE;
    *value = m_pBody.get()[m_nCursor++];
    return TRUE;
}

BOOL CNeltFileRecord::FetchByteAlt(uint8 *value) {
    return FetchByte(value);
}

BOOL CNeltFileRecord::FetchUInt32(uint32 *value) {
    return FetchLittleEndian(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchInt32(int32 *value) {
    return FetchSigned<int32, uint32>(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchInt32OrKeep(int32 *value) {
    return FetchSigned<int32, uint32>(*this, value, TRUE);
}

BOOL CNeltFileRecord::FetchUInt16(uint16 *value) {
    return FetchLittleEndian(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchInt16(int16 *value) {
    return FetchSigned<int16, uint16>(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchBytes(void *destination, uint32 count) {
    if (!destination)
        return FALSE;
    uint8 *bytes = static_cast<uint8 *>(destination);
    for (uint32 i = 0; i < count; ++i)
        if (!FetchByte(&bytes[i]))
            return FALSE;
    return TRUE;
}

BOOL CNeltFileRecord::FetchBytesOrKeep(void *destination, uint32 count) {
    if (!destination)
        return FALSE;
    if (m_nCursor >= m_nCapacity)
        return TRUE;
    return FetchBytes(destination, count);
}

BOOL CNeltFileRecord::FetchFloat32(float *value) {
    return FetchFloating<float, uint32>(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchDouble(double *value) {
    return FetchFloating<double, uint64>(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchDoubleOrKeep(double *value) {
    return FetchFloating<double, uint64>(*this, value, TRUE);
}

BOOL CNeltFileRecord::FetchFixed16(int32 *value) {
    return FetchSigned<int32, uint32>(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchAltInt32(int32 *value) {
    return FetchSigned<int32, uint32>(*this, value, FALSE);
}

BOOL CNeltFileRecord::FetchWideChar(uint16 *unit) {
    return FetchLittleEndian(*this, unit, FALSE);
}

BOOL CNeltFileRecord::FetchPoint(Point *point) {
    return FetchPointOffset(point, 0, 0);
}

BOOL CNeltFileRecord::FetchPointOffset(Point *point, int32 dx, int32 dy) {
    if (!point)
        return FALSE;
    int32 x = 0;
    int32 y = 0;
    if (!FetchInt32(&x) || !FetchInt32(&y))
        return FALSE;
    point->x = WrapAdd(x, dx);
    point->y = WrapAdd(y, dy);
    return TRUE;
}

BOOL CNeltFileRecord::FetchPointInterleaved(Point *point) {
    return FetchPointInterleavedOffset(point, 0, 0);
}

BOOL CNeltFileRecord::FetchPointInterleavedOffset(Point *point, int32 dx, int32 dy) {
    if (!point)
        return TRUE;
    uint8 bytes[8];
    if (!FetchBytes(bytes, sizeof bytes))
        return FALSE;
    uint32 x = 0;
    uint32 y = 0;
    for (uint32 i = 0; i < 4; ++i) {
        x = x << 8 | bytes[2 * i];
        y = y << 8 | bytes[2 * i + 1];
    }
    point->x = WrapAdd(static_cast<int32>(x), dx);
    point->y = WrapAdd(static_cast<int32>(y), dy);
    return TRUE;
}

BOOL CNeltFileRecord::FetchXOrdinate(int32 *x) {
    return FetchInt32(x);
}

BOOL CNeltFileRecord::FetchYOrdinate(int32 *y) {
    return FetchInt32(y);
}

BOOL CNeltFileRecord::FetchBlock10(uint8 *block) {
    if (!block)
        return FALSE;
    return FetchBytes(block, kBlock10Size);
}

BOOL CNeltFileRecord::FetchMatrix(Matrix *matrix) {
    return FetchMatrixOffset(matrix, 0, 0);
}

BOOL CNeltFileRecord::FetchMatrixOffset(Matrix *matrix, int32 dx, int32 dy) {
    if (!matrix)
        return FALSE;
    int32 parts[6] = {};
    if (!FetchFixed16(&parts[0]) || !FetchFixed16(&parts[1]) || !FetchFixed16(&parts[2]) ||
        !FetchFixed16(&parts[3]) || !FetchInt32(&parts[4]) || !FetchInt32(&parts[5]))
        return FALSE;
    matrix->a = parts[0];
    matrix->b = parts[1];
    matrix->c = parts[2];
    matrix->d = parts[3];
    matrix->e = WrapAdd(parts[4], dx);
    matrix->f = WrapAdd(parts[5], dy);
    matrix->kind = kMatrixKind;
    matrix->spare = 0;
    return TRUE;
}

// ---- MorvaneFileRecord --------------------------------------------------------------------

MorvaneFileRecord::MorvaneFileRecord(uint32 tag, uint32 declaredSize)
    : CNeltFileRecord(tag, declaredSize), m_nOriginX(0), m_nOriginY(0) {}

MorvaneFileRecord::~MorvaneFileRecord() = default;

void MorvaneFileRecord::SetOrigin(int32 x, int32 y) {
    m_nOriginX = x;
    m_nOriginY = y;
}

BOOL MorvaneFileRecord::PutPoint(const Point *point) {
    return PutPointOffset(point, WrapNegate(m_nOriginX), WrapNegate(m_nOriginY));
}

BOOL MorvaneFileRecord::PutPointInterleaved(const Point *point) {
    return PutPointInterleavedOffset(point, WrapNegate(m_nOriginX), WrapNegate(m_nOriginY));
}

BOOL MorvaneFileRecord::PutXOrdinate(int32 x) {
    return PutInt32(WrapAdd(x, WrapNegate(m_nOriginX)));
}

BOOL MorvaneFileRecord::PutYOrdinate(int32 y) {
    return PutInt32(WrapAdd(y, WrapNegate(m_nOriginY)));
}

BOOL MorvaneFileRecord::PutMatrix(const Matrix *matrix) {
    return PutMatrixOffset(matrix, WrapNegate(m_nOriginX), WrapNegate(m_nOriginY));
}

BOOL MorvaneFileRecord::FetchPoint(Point *point) {
    return FetchPointOffset(point, m_nOriginX, m_nOriginY);
}

BOOL MorvaneFileRecord::FetchPointInterleaved(Point *point) {
    return FetchPointInterleavedOffset(point, m_nOriginX, m_nOriginY);
}

BOOL MorvaneFileRecord::FetchXOrdinate(int32 *x) {
    if (!FetchInt32(x))
        return FALSE;
    *x = WrapAdd(*x, m_nOriginX);
    return TRUE;
}

BOOL MorvaneFileRecord::FetchYOrdinate(int32 *y) {
    if (!FetchInt32(y))
        return FALSE;
    *y = WrapAdd(*y, m_nOriginY);
    return TRUE;
}

BOOL MorvaneFileRecord::FetchMatrix(Matrix *matrix) {
    return FetchMatrixOffset(matrix, m_nOriginX, m_nOriginY);
}
