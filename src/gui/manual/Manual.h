#pragma once
// The user manual and the pictures of the windows, as the tools of the build
// write them. A QApplication set up with SetUpItalian must exist and the
// program's windows must not: these create the windows and destroy them.
class QString;

// Writes the user manual Guida.pdf to `pdfPath`: the help topics and pictures
// of the real windows, rendered on sample archives in a temporary program
// folder on a fixed date. False when the file was not written.
bool WriteManual(const QString &pdfPath);

// Writes a picture of every screen and dialog, as a user sees them on this
// desktop, into `folder` (made when missing), one <name>.png each. False
// when the folder or a picture could not be written.
bool WriteWindowPictures(const QString &folder);
