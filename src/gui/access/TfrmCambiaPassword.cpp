/*
 * The change-of-password screen has three fields. OK is enabled only while each of them holds
 * something other than blanks, and both text changes and key releases check this again. cmdOKClick
 * hands the three texts to PasswordStore::ChangePassword and maps each outcome to a message and to
 * the fields it clears. A completed change closes the screen. closeEvent never really closes it:
 * it clears every field and brings the login back through Navigator.
 */
#include "gui/access/TfrmCambiaPassword.h"
#include "ui_TfrmCambiaPassword.h"

#include "gui/kit/Dialogs.h"
#include "core/access/PasswordStore.h"
#include "core/store/StoreErrors.h"
#include "gui/kit/Navigator.h"
#include "core/text/TextRules.h"
#include "gui/kit/WindowKit.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace {
const QString WrongOldPassword = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                            "E' necessario reinserire entrambi i valori.");
// Shown when the store refuses the new text as too long or as holding characters it cannot store.
const QString NotStorable = QStringLiteral(
    "Attenzione: la nuova password non può superare i 255 caratteri né contenere caratteri non supportati, "
    "come il simbolo €. E' necessario reinserire entrambi i valori.");
const QString ChangeError =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della password. "
                   "Si consiglia di reinstallare il software.");
const QString Changed = QStringLiteral("Modifica della password completata con successo.");
} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : ScreenWindow(parent)
    , ui(std::make_unique<Ui::TfrmCambiaPassword>())
{
    ui->setupUi(this);
    // The highlights are named by the field names without their "txt" prefix.
    AttachHighlights(this, {QStringLiteral("PasswordOld"), QStringLiteral("PasswordNew"), QStringLiteral("Conferma")});
    // Enter moves around a ring: old → new → confirmation → back to old.
    AttachEnterOrder(this,
                     {{QStringLiteral("txtPasswordOld"), QStringLiteral("txtPasswordNew")},
                      {QStringLiteral("txtPasswordNew"), QStringLiteral("txtConferma")},
                      {QStringLiteral("txtConferma"), QStringLiteral("txtPasswordOld")}});

    for (QLineEdit *edit : {ui->txtPasswordOld, ui->txtPasswordNew, ui->txtConferma}) {
        connect(edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtChange);
        // The filter lets key releases refresh the OK button as well.
        edit->installEventFilter(this);
    }
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);

    AttachAccessibleNames(
        this, {{"lblRigo05", "txtPasswordOld"}, {"lblRigo06", "txtPasswordNew"}, {"lblRigo07", "txtConferma"}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmCambiaPassword::~TfrmCambiaPassword() = default;

// Closing ("Chiudi", a completed change, or a close asked by the system)
// never ends anything: the login window comes back with an empty field.
void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->ignore();
    // Nothing typed here stays behind in the hidden window.
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    // The login prepares itself when shown: an empty field, ready for typing.
    Navigator::GoTo(this, ScreenId::Login);
}

bool TfrmCambiaPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        txtChange();
    // The base filter's result is returned, so no event is swallowed here.
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::FormShow()
{
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->lblMemory->clear();
    // Called explicitly so the OK button starts disabled with the fields just emptied.
    txtChange();
    ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::txtChange()
{
    // Trim drops every code up to U+0020, so a field holding "   " counts as empty and keeps OK
    // disabled. The untrimmed texts are still the ones sent to ChangePassword.
    ui->cmdOK->setEnabled(!Trim(ui->txtPasswordOld->text()).isEmpty() && !Trim(ui->txtPasswordNew->text()).isEmpty()
                          && !Trim(ui->txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::RefuseNewPassword(const QString &text)
{
    // Only the new pair is cleared; the old password stays, so the user types just the two new
    // values again.
    Dialogs::Message(this, MessageKind::Plain, text);
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->txtPasswordNew->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::cmdOKClick()
{
    using PasswordStore::PasswordChange;
    // The raw texts go to the store, which checks the old password, the confirmation and whether
    // the new text can be stored.
    switch (PasswordStore::ChangePassword(ui->txtPasswordOld->text(), ui->txtPasswordNew->text(),
                                          ui->txtConferma->text())) {
    // With a damaged store no field is cleared; the message comes from the store itself.
    case PasswordChange::StoreDamaged:
        Dialogs::Message(this, MessageKind::Plain, PasswordStore::DamagedStoreText);
        return;
    // A failed write keeps every field as typed.
    case PasswordChange::WriteFailed: Dialogs::Message(this, MessageKind::Plain, ChangeError); return;
    case PasswordChange::DiskFull:
        Dialogs::Message(this, MessageKind::Plain,
                         DiskFullText(QStringLiteral("La nuova password non è stata salvata: resta valida quella "
                                                     "precedente.")));
        return;
    // Only the old password is wrong: the new pair is kept and the focus returns to the old field.
    case PasswordChange::WrongOld:
        Dialogs::Message(this, MessageKind::Plain, WrongOldPassword);
        ui->txtPasswordOld->clear();
        ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
        return;
    case PasswordChange::NotConfirmed: RefuseNewPassword(NotConfirmed); return;
    case PasswordChange::NotStorable: RefuseNewPassword(NotStorable); return;
    case PasswordChange::Done: break;
    }
    // Only Done reaches here. close() goes through closeEvent, which clears the fields and shows
    // the login.
    Dialogs::Message(this, MessageKind::Plain, Changed);
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}
