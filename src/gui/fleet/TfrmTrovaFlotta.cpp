/*
 * Sets up the shared search window for the fleet: the search fields, the title, a search bound to
 * the archive path, and the handler for a chosen line.
 */
#include "gui/fleet/TfrmTrovaFlotta.h"
#include "ui_TfrmTrovaFlotta.h"

#include "core/fleet/FleetArchive.h"
#include "core/fleet/FleetLists.h"
#include "core/store/StoreErrors.h"
#include "gui/kit/Dialogs.h"
#include "gui/report/Report.h"

TfrmTrovaFlotta::TfrmTrovaFlotta(QWidget *parent, const CardArchive<VehicleRecord> &archive,
                                 std::function<void(int cardNumber, const VehicleRecord &vehicle)> onChosen)
    : SearchWindow(parent)
    , ui(std::make_unique<Ui::TfrmTrovaFlotta>())
{
    ui->setupUi(this);
    SetUp({FleetSearchFields, "Veicolo", FleetSearchTitle, SearchOf(archive.Path(), &SearchFleet), FleetFoundText,
           // Exactly the vehicle of the double-clicked line, as the archive
           // holds it now, is handed over.
           [this, archive, onChosen = std::move(onChosen)](int cardNumber) {
               if (!onChosen)
                   return;
               try {
                   onChosen(cardNumber, archive.Read(cardNumber));
               } catch (const IoError &e) {
                   Dialogs::ArchiveError(this, &e);
               }
           },
           PrintListReport});
}

TfrmTrovaFlotta::~TfrmTrovaFlotta() = default;
