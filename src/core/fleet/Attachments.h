#pragma once
// The documents attached to vehicle cards, kept by the data source (in the
// program folder, the flat folder "Documenti_Allegati") under bare names
// shared by every vehicle; a card keeps only the bare names of its (up to
// three) documents.
#include "core/files/ChosenFile.h"
#include "core/files/IoError.h"

#include <QString>
#include <array>

// The three slots of a card: file names and their descriptions.
struct VehicleAttachments {
    std::array<QString, 3> files;
    std::array<QString, 3> descriptions;
};

// The folder the attached documents are opened from, with its trailing
// separator: "<program folder>Documenti_Allegati/".
QString AttachmentsFolder();
// Where the attached document of that bare name can be opened from.
QString AttachmentPath(const QString &name);

// True when source is the very file of that name in the attachments folder
// (chosen from the folder itself): there is nothing to copy.
bool IsTheAttachedCopy(const QString &source, const QString &name);

// Only ordinary files are attached: IsSpecialFile (ChosenFile.h) tells a
// folder, a device or a pipe, which CopyIntoAttachments refuses as
// NotAnOrdinaryFile.

// The name a document of that file name is attached under: the name itself
// (trimmed) when a card's file field holds it exactly, else one it holds:
// each character the field's code page lacks becomes a similar letter
// (Cyrillic and Greek letters spelt in Latin ones) or "_", a name made of
// nothing else becomes "allegato", and a name longer than the field is cut
// before its extension. The extension is kept.
QString AttachmentNameFor(const QString &fileName);
// True when the name is stored in a card's file field exactly as it is.
bool CardHoldsAttachmentName(const QString &name);
// name when no document of that name is in the attachments folder, else the
// first of "<name>_2.<ext>", "<name>_3.<ext>", ... that is free, each one a
// name the card holds.
QString FreeAttachmentName(const QString &name);

// Copies source into the attachments under name (in the program folder,
// creating the folder and its missing parents), replacing a document of
// that name only once the whole copy is written: a copy that fails leaves
// the previous document whole.
// Failures (folder not creatable, source unreadable, destination locked) are
// raised as IoError; NotAnOrdinaryFile when the source is not an ordinary
// file, DiskFull when the copy finds no space.
void CopyIntoAttachments(const QString &source, const QString &name);
