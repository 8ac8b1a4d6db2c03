/*
 * Routes every message box and every file, print and modal dialog through functions that first
 * check one process-wide ScriptedDialogs pointer. While a script object exists, each function
 * records what would have been shown and returns the next queued answer, or a default when the
 * queue is empty, without opening a window. Without one, each function builds the real Qt dialog.
 * Message, Ask and AskDefaultNo share showBox, which takes icon, caption and buttons from lookOf;
 * AskYesNoCancel builds its own box so it can relabel three buttons.
 */
#include "gui/kit/Dialogs.h"

#include "core/store/StoreErrors.h"
#include "core/text/TextRules.h"

#include <QDialog>
#include <QInputDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QAbstractButton>

const QString ArchiveErrorText =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

const QString ArchiveBusyText = QStringLiteral(
    "Attenzione: l'archivio è in uso da un'altra postazione di lavoro e la scheda non è stata salvata.\n\r\n\r"
    "Attendere qualche istante e riprovare.");

const QString CardChangedElsewhereText = QStringLiteral(
    "Attenzione: dopo che questa scheda è stata aperta, un'altra postazione di lavoro l'ha modificata in "
    "archivio.\n\r\n\r"
    "Si desidera sovrascrivere le modifiche dell'altra postazione con la scheda sullo schermo?\n\r\n\r"
    "Sì: la scheda sullo schermo sostituisce quella in archivio.\n\r"
    "No: la scheda viene caricata così com'è ora in archivio e le modifiche sullo schermo non vengono salvate.");

const QString UnsavedChangesText =
    QStringLiteral("La scheda sullo schermo contiene modifiche non salvate.\n\r\n\rSalvarle prima di continuare?");

namespace {
// One pointer for the whole process: a newer script replaces an older one, and when the newer one
// is destroyed the pointer becomes null rather than going back to the older script.
ScriptedDialogs *g_script = nullptr;

struct KindLook {
    QMessageBox::Icon icon;
    const char *caption;
    QMessageBox::StandardButtons buttons;
};

KindLook lookOf(MessageKind kind)
{
    switch (kind) {
    // These three kinds offer OK and Cancel, so a caller of Message can still see which one was
    // pressed.
    case MessageKind::Warning: return {QMessageBox::Warning, "Attenzione", QMessageBox::Ok | QMessageBox::Cancel};
    case MessageKind::Error: return {QMessageBox::Critical, "Errore", QMessageBox::Ok | QMessageBox::Cancel};
    case MessageKind::Information:
        return {QMessageBox::Information, "Informazione", QMessageBox::Ok | QMessageBox::Cancel};
    case MessageKind::Question: return {QMessageBox::Question, "Conferma", QMessageBox::Yes | QMessageBox::No};
    case MessageKind::Plain: break;
    }
    // Plain falls through to here, as would any value the switch does not name: no icon, OK only.
    return {QMessageBox::NoIcon, "Varcanto", QMessageBox::Ok};
}
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    g_script = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (g_script == this)
        g_script = nullptr;
}

ScriptedDialogs *ScriptedDialogs::current()
{
    return g_script;
}

namespace {
// A box of kind with text; defaultButton is what Enter presses (and what a
// script answers when it has no answer left).
QMessageBox::StandardButton showBox(QWidget *parent, MessageKind kind, const QString &text,
                                    QMessageBox::StandardButton defaultButton)
{
    const KindLook look = lookOf(kind);
    if (g_script) {
        // Recorded before answering, even when no answer is queued; a queued answer is returned as
        // it is, even if the kind's box has no such button.
        g_script->messages.append({kind, text, defaultButton});
        if (!g_script->answers.isEmpty())
            return g_script->answers.takeFirst();
        return defaultButton;
    }
    QMessageBox box(look.icon, QString::fromLatin1(look.caption), PlatformLineBreaks(text), look.buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec returns the standard button that was pressed, cast back to its enum.
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

QMessageBox::StandardButton Dialogs::Message(QWidget *parent, MessageKind kind, const QString &text)
{
    // Enter presses Sì on a question box and OK on every other kind.
    return showBox(parent, kind, text, kind == MessageKind::Question ? QMessageBox::Yes : QMessageBox::Ok);
}

bool Dialogs::Ask(QWidget *parent, const QString &text)
{
    // Any answer but No counts as yes, including a scripted Ok or Cancel.
    return Message(parent, MessageKind::Question, text) != QMessageBox::No;
}

bool Dialogs::AskDefaultNo(QWidget *parent, const QString &text)
{
    // The reverse rule: only Yes gives true, so a scripted Ok or Cancel gives false.
    return showBox(parent, MessageKind::Question, text, QMessageBox::No) == QMessageBox::Yes;
}

Dialogs::Answer Dialogs::AskYesNoCancel(QWidget *parent, const QString &text)
{
    // Yes is also the scripted default when no answer is queued, matching the real box's default
    // button.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    if (g_script) {
        g_script->messages.append({MessageKind::Question, text, QMessageBox::Yes});
        if (!g_script->answers.isEmpty())
            answer = g_script->answers.takeFirst();
    } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Conferma"), PlatformLineBreaks(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        box.setDefaultButton(QMessageBox::Yes);
        // Esc, or closing the box, answers Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        answer = QMessageBox::StandardButton(box.exec());
    }
    switch (answer) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Every other button, such as a scripted Ok, maps to Cancel.
    default: return Answer::Cancel;
    }
}

bool Dialogs::AskOverwriteChangedCard(QWidget *parent)
{
    return Ask(parent, CardChangedElsewhereText);
}

void Dialogs::ArchiveError(QWidget *parent, const std::exception *cause)
{
    // dynamic_cast of a null cause yields null, so a null cause or an unknown exception type gets
    // the standard text.
    if (dynamic_cast<const DiskFull *>(cause))
        Message(parent, MessageKind::Error, DiskFullText(QStringLiteral("La scheda non è stata salvata.")));
    else if (dynamic_cast<const ArchiveBusy *>(cause))
        Message(parent, MessageKind::Error, ArchiveBusyText);
    else if (const auto *notAFile = dynamic_cast<const NotAFile *>(cause))
        Message(parent, MessageKind::Error, notAFile->Text());
    else
        Message(parent, MessageKind::Error, ArchiveErrorText);
}

Dialogs::UnsavedAnswer Dialogs::AskSaveChanges(QWidget *parent)
{
    switch (AskYesNoCancel(parent, UnsavedChangesText)) {
    case Answer::Yes: return UnsavedAnswer::Save;
    case Answer::No: return UnsavedAnswer::Discard;
    case Answer::Cancel: break;
    }
    return UnsavedAnswer::Cancel;
}

std::optional<QString> Dialogs::Input(QWidget *parent, const QString &caption, const QString &prompt,
                                      const QString &value)
{
    // An empty queue counts as cancelled, and so does a queued nullopt.
    if (g_script)
        return g_script->inputs.isEmpty() ? std::nullopt : g_script->inputs.takeFirst();
    bool ok = false;
    // ok is false when the user cancels, and the typed text is then dropped.
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString Dialogs::OpenFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (g_script) {
        // The filter is recorded even when no file is queued.
        g_script->openFilters.append(filter);
        return g_script->openFiles.isEmpty() ? QString() : g_script->openFiles.takeFirst();
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString Dialogs::ChooseFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    if (g_script)
        return g_script->chosenFolders.isEmpty() ? QString() : g_script->chosenFolders.takeFirst();
    return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

std::optional<SaveFileChoice> Dialogs::SaveFile(QWidget *parent, const QString &caption, const QString &proposedPath,
                                                const QStringList &filters)
{
    if (g_script) {
        g_script->saveDialogs.append({caption, proposedPath, filters});
        if (!g_script->saveFiles.isEmpty())
            return g_script->saveFiles.takeFirst();
        // With nothing queued, the proposed path is saved under the first filter, or under an
        // empty filter when filters is empty.
        return SaveFileChoice{proposedPath, filters.value(0)};
    }
    // The extension of a file type "Name (*.ext)", added to a name typed without one.
    static const QRegularExpression extension(QStringLiteral("\\(\\*\\.([^ )]+)"));
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // Group 1 holds the extension: "Text (*.txt)" gives "txt", and a filter without that shape
    // gives an empty suffix, so no extension is added.
    const auto useFilter = [&](const QString &filter) { dialog.setDefaultSuffix(extension.match(filter).captured(1)); };
    // Runs again whenever the user picks another type, so the added extension follows the chosen
    // type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.first());
        // The first suffix is set directly rather than left to the signal.
        useFilter(filters.first());
    }
    dialog.selectFile(proposedPath);
    // A rejected dialog or an empty selection both count as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveFileChoice{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

bool Dialogs::Print(QWidget *parent, QPrinter *printer)
{
    // With no onPrint, printing counts as cancelled.
    if (g_script)
        return g_script->onPrint ? g_script->onPrint(printer) : false;
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int Dialogs::RunModal(QDialog *dialog)
{
    if (g_script) {
        if (g_script->onModal)
            g_script->onModal(dialog);
        else
            dialog->reject();
        // The code the dialog holds once onModal returns, e.g. QDialog::Accepted after accept(),
        // or Rejected after the reject above.
        return dialog->result();
    }
    return dialog->exec();
}
