// An IStream for the tests that logs its calls through GoogleMock and, unless a test says
// otherwise, does what a real memory stream does with them.
#pragma once

#include "platform/com.h"
#include "platform/streams.h"

#include <gmock/gmock.h>

// Records calls through GoogleMock and forwards them to a private memory stream, so a test can
// both expect calls and look at the resulting bytes. The constructor wires the default actions; a
// test overrides one with EXPECT_CALL and an action of its own. AddRef and Release just change a
// counter and delete nothing, so the object can live on a test's stack and be inspected after its
// count reaches 0. Contents and Position ask the private stream directly, so they are not logged
// and still work when a test makes Stat, Read or Seek fail.
class MockStream : public IStream {
public:
    // The stream starts with bytes; one reference is held by the test.
    explicit MockStream(const std::string &bytes = std::string()) {
        // Must come before the ON_CALL lines: Invoke stores the value m_pReal has at that moment,
        // not the member itself.
        platform::CreateMemoryStreamOn(bytes.data(), static_cast<uint32>(bytes.size()), &m_pReal);
        using ::testing::_;
        using ::testing::Invoke;
        ON_CALL(*this, Read(_, _, _)).WillByDefault(Invoke(m_pReal, &IStream::Read));
        ON_CALL(*this, Write(_, _, _)).WillByDefault(Invoke(m_pReal, &IStream::Write));
        ON_CALL(*this, Seek(_, _, _)).WillByDefault(Invoke(m_pReal, &IStream::Seek));
        ON_CALL(*this, SetSize(_)).WillByDefault(Invoke(m_pReal, &IStream::SetSize));
        // The lambda captures this, so it reports the m_nMode of the moment of the call, in place
        // of the memory stream's own mode.
        ON_CALL(*this, Stat(_, _)).WillByDefault(Invoke([this](STATSTG *statistics, DWORD flag) {
            const HRESULT result = m_pReal->Stat(statistics, flag);
            statistics->grfMode = m_nMode;
            return result;
        }));
        // A clone is a plain memory stream, so calls on it are not logged.
        ON_CALL(*this, Clone(_)).WillByDefault(Invoke(m_pReal, &IStream::Clone));
        ON_CALL(*this, AddRef()).WillByDefault(Invoke([this] { return ++m_nReferences; }));
        ON_CALL(*this, Release()).WillByDefault(Invoke([this] { return --m_nReferences; }));
    }
    ~MockStream() { m_pReal->Release(); }

    // QueryInterface has no default action above, so it returns GoogleMock's zero value, which is
    // S_OK, and leaves the output pointer alone.
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID, void **),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(ULONG, AddRef, (), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(ULONG, Release, (), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Read, (void *, ULONG, ULONG *), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Write, (const void *, ULONG, ULONG *),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Seek, (LARGE_INTEGER, DWORD, ULARGE_INTEGER *),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, SetSize, (ULARGE_INTEGER), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, CopyTo, (IStream *, ULARGE_INTEGER, ULARGE_INTEGER *, ULARGE_INTEGER *),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Commit, (DWORD), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Revert, (), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, LockRegion, (ULARGE_INTEGER, ULARGE_INTEGER, DWORD),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, UnlockRegion, (ULARGE_INTEGER, ULARGE_INTEGER, DWORD),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Stat, (STATSTG *, DWORD), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, Clone, (IStream **), (override, Calltype(STDMETHODCALLTYPE)));

    // The bytes the stream holds now.
    std::string Contents() const {
        STATSTG statistics = {};
        m_pReal->Stat(&statistics, STATFLAG_NONAME);
        // A clone shares the bytes but has its own seek pointer, so reading through it does not
        // move the position under test.
        IStream *reader = nullptr;
        m_pReal->Clone(&reader);
        LARGE_INTEGER start;
        // A clone starts where the original stands, so it is rewound to read from byte 0.
        start.QuadPart = 0;
        reader->Seek(start, STREAM_SEEK_SET, nullptr);
        std::string bytes(static_cast<size_t>(statistics.cbSize.QuadPart), '\0');
        ULONG read = 0;
        reader->Read(&bytes[0], static_cast<ULONG>(bytes.size()), &read);
        reader->Release();
        return bytes;
    }
    // The real stream's position.
    uint64 Position() const {
        // A seek by 0 from the current position moves nothing and reports where the stream is.
        LARGE_INTEGER none;
        none.QuadPart = 0;
        ULARGE_INTEGER position;
        m_pReal->Seek(none, STREAM_SEEK_CUR, &position);
        return position.QuadPart;
    }

    IStream *m_pReal = nullptr;
    ULONG m_nReferences = 1;
    // The access mode Stat reports.
    DWORD m_nMode = STGM_READWRITE;
};

// Matches a LARGE_INTEGER seek offset.
MATCHER_P(Offset, value, "") {
    // LARGE_INTEGER is a union without operator==, so its 64-bit member is compared.
    return arg.QuadPart == value;
}
