/*
 * Configures the shared search window with the register fields, default field "DataEnt", the
 * title, a search over the archive's file, the found text, the choice callback and list printing.
 */
#include "gui/register/TfrmTrovaVisite.h"
#include "ui_TfrmTrovaVisite.h"

#include "core/register/RegisterLists.h"
#include "gui/report/Report.h"

TfrmTrovaVisite::TfrmTrovaVisite(QWidget *parent, const CardArchive<VisitRecord> &archive,
                                 std::function<void(int cardNumber)> onChosen)
    : SearchWindow(parent)
    , ui(std::make_unique<Ui::TfrmTrovaVisite>())
{
    ui->setupUi(this);
    SetUp({RegisterSearchFields, "DataEnt", RegisterSearchTitle, SearchOf(archive.Path(), &SearchRegister),
           SearchFoundText, std::move(onChosen), PrintListReport});
}

TfrmTrovaVisite::~TfrmTrovaVisite() = default;
