// The COM result codes and GUID helpers that callers compare against by value.
#include "platform/com.h"
#include "platform/types.h"

#include <gtest/gtest.h>

namespace {

// Holds the COM result codes, the SUCCEEDED and FAILED macros, GUID equality and CoInitialize to
// fixed expectations. The tests share no state and may run in any order.
TEST(Com, ResultCodesHaveTheirBinaryValues) {
    const struct {
        HRESULT code;
        uint32 value;
    } cases[] = {
        {S_OK, 0},
        {S_FALSE, 1},
        {E_NOTIMPL, 0x80004001u},
        {E_POINTER, 0x80004003u},
        {E_FAIL, 0x80004005u},
        {E_OUTOFMEMORY, 0x8007000Eu},
        {CLASS_E_CLASSNOTAVAILABLE, 0x80040111u},
        {STG_E_INVALIDFUNCTION, 0x80030001u},
        {STG_E_INVALIDFLAG, 0x800300FFu},
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 0x80070002u},
        {HRESULT_FROM_WIN32(ERROR_SUCCESS), 0},
    };
    // HRESULT is signed, so E_FAIL is a negative number; the cast lets its bits be compared with
    // the unsigned value in the table.
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<uint32>(c.code), c.value);
}

TEST(Com, SuccessIsANonNegativeResult) {
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_FALSE(FAILED(S_OK));
}

TEST(Com, GuidsAreEqualOnlyInEveryByte) {
    IID changed = IID_IStream;
    EXPECT_TRUE(IsEqualGUID(IID_IStream, changed));
    // Data4[7] is the last byte of the GUID: a comparison that stopped early would miss this one
    // flipped bit.
    changed.Data4[7] ^= 1;
    EXPECT_FALSE(IsEqualGUID(IID_IStream, changed));
    EXPECT_FALSE(IID_IUnknown == IID_IClassFactory);
}

TEST(Com, InitialisingTheRunTimeSucceeds) {
    EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    CoUninitialize();
}

} // namespace
