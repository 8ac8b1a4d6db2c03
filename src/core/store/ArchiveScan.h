#pragma once
// The one walk over an archive: every list, search, export and count goes
// through it (the lists, searches, counts and the recall by way of
// ScanCards, CardScan.h, which serves them from the workstation's cache of
// the archive and walks here when the cache must be made again). The archive
// is read in blocks of hundreds of records, and each whole record is handed
// to the caller as raw bytes, record by record from index 0; the caller
// decodes only the fields it needs (FieldText, TrimmedFieldBytes,
// FieldIsBlank). The archive is opened for reading only (created when
// missing, where the folder allows) and closed within the call; failures are
// raised as IoError.
#include "core/store/CardFields.h"
#include "core/files/IoError.h"
#include "core/store/RecordLayout.h"

#include <QString>
#include <functional>

// Called for each record; returning false ends the walk early.
using RecordVisitor = std::function<bool(int index, const char *record)>;
// Called after each block: records handed over so far, records in the archive.
using ScanProgress = std::function<void(int done, int total)>;

// Given each block of whole records as read (the index of its first record,
// their bytes), before its records are handed to the visitor.
using BlockVisitor = std::function<void(int first, const QByteArray &records)>;

// Returns the number of records handed to visit.
int ScanArchive(const QString &path, int recordSize, const RecordVisitor &visit, const ScanProgress &progress = {},
                const BlockVisitor &eachBlock = {});
