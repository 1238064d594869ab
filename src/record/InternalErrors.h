// The record engine's checks for impossible calls: the source names and location numbers its
// internal errors are reported with (ReportInternalErrorAt). Sources and numbers are fixed:
// they are the host product's own and reach its error texts unchanged.
#pragma once

#include "platform/types.h"

// Sources (fixed).
constexpr char kReaderErrorSource[] = "cnfile";        // the reader and the handlers it consults
constexpr char kHandlerErrorSource[] = "cnfrech";      // the handler base and the stripper
constexpr char kCompressionErrorSource[] = "rechcomp"; // the compression handler

// Locations of kReaderErrorSource (fixed).
constexpr int32 kWriteWithoutFile = 160;            // OpenForWriting without a file
constexpr int32 kReadWithoutFile = 405;             // OpenForReading without a file
constexpr int32 kCompressionWithoutFile = 521;      // SetCompression without a file
constexpr int32 kByteWithoutFile = 829;             // ReadByte without a file
constexpr int32 kWriteRecordWithoutRecord = 1481;   // WriteRecord without a record
constexpr int32 kPositionWithoutFile = 1577;        // Position without a file
constexpr int32 kNextRecordWithoutFile = 1856;      // ReadNextRecord without a file
constexpr int32 kDefaultWithoutRecord = 22;         // default handler given no record
constexpr int32 kGeneralWithoutRecord = 2279;       // general handler given no record
constexpr int32 kAtomicTagsWithoutRecord = 2361;    // atomic tag list: no record
constexpr int32 kAtomicTagsOtherTag = 2362;         // atomic tag list: a record of another tag
constexpr int32 kEssentialTagsWithoutRecord = 2400; // essential tag list: no record
constexpr int32 kEssentialTagsOtherTag = 2401;      // essential tag list: a record of another tag

// Locations of kHandlerErrorSource (fixed).
constexpr int32 kClaimWithoutTags = 83;      // ClaimsTag on a handler without a tag array
constexpr int32 kStreamedNotStreaming = 118; // HandleStreamedRecord on a non-streaming handler
constexpr int32 kBindWithoutReader = 306;    // BindReader without a reader
constexpr int32 kStripWithoutRecord = 996;   // subtree stripper given no record while stripping

// Locations of kCompressionErrorSource (fixed).
constexpr int32 kCompressionWithoutRecord = 53; // HandleRecord given no record
constexpr int32 kCompressionGivenRecord = 56;   // HandleRecord given a record: never buffered
constexpr int32 kCompressionTagZero = 102;      // HandleStreamedRecord given tag 0
