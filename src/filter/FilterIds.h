// Identifiers of the filter class and of the host's filter interfaces, the values the
// registration script and the type library carry.
#pragma once

#include "platform/com.h"

// {A17CDB4A-BFB8-41A8-9316-317C5B0B2497}, the coclass Filter.
inline constexpr CLSID CLSID_Filter = {
    0xA17CDB4A, 0xBFB8, 0x41A8, {0x93, 0x16, 0x31, 0x7C, 0x5B, 0x0B, 0x24, 0x97}};

// {42F818E1-9EF6-4241-909B-91E783B9B9AB}, the host's component category of import filters,
// which the registration script lists under the class's Implemented Categories.
inline constexpr GUID CATID_ImportFilter = {
    0x42F818E1, 0x9EF6, 0x4241, {0x90, 0x9B, 0x91, 0xE7, 0x83, 0xB9, 0xB9, 0xAB}};

// {00EAC424-FD5F-49D1-B011-852846AB296F}
inline constexpr IID IID_IKPFilter = {
    0x00EAC424, 0xFD5F, 0x49D1, {0xB0, 0x11, 0x85, 0x28, 0x46, 0xAB, 0x29, 0x6F}};

// {13779B50-EF30-47F2-BFD3-97AB48480CF7}
inline constexpr IID IID_IKPFCallback = {
    0x13779B50, 0xEF30, 0x47F2, {0xBF, 0xD3, 0x97, 0xAB, 0x48, 0x48, 0x0C, 0xF7}};
