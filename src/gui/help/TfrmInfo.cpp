/*
 * An about dialog that shows the program version and the maker's mail address as a link. Clicking
 * the link or its image opens a new mail message to that address, and the close button accepts the
 * dialog.
 */
#include "gui/help/TfrmInfo.h"
#include "ui_TfrmInfo.h"

#include "gui/help/Maker.h"
#include "gui/kit/TMisc.h"
#include "gui/kit/WindowKit.h"

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmInfo>())
{
    ui->setupUi(this);
    // The macro is pasted beside the literal at compile time, so it must expand to a string
    // literal.
    ui->lblVersione->setText(QStringLiteral("Versione " VARCANTO_VERSION));
    ui->lnkWeb->setText(QString::fromLatin1(MakerEmail));
    AttachLink(ui->lnkWeb, ui->imgEmail, [this] { lnkWebClick(); });
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    ui->btnChiudi->setDefault(true);
    ui->btnChiudi->setFocus();
    AttachAccessibleNames(this, {}, {{"imgEmail", ui->lnkWeb->text()}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmInfo::~TfrmInfo() = default;

// The link text and the mailto target both come from MakerEmail, so what the dialog shows and
// where the mail goes always agree.
void TfrmInfo::lnkWebClick()
{
    // A new message to the maker; the mail program takes the blanks as they are.
    TMisc::Open(QStringLiteral("mailto:") + QString::fromLatin1(MakerEmail)
                + QStringLiteral("?subject=Software Varcanto&body=Salve, desidererei avere le seguenti "
                                 "informazioni sul software in oggetto:"));
}

void TfrmInfo::btnChiudiClick()
{
    accept();
}
