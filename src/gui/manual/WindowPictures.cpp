// A picture of every screen and dialog, as a user sees them, into a folder:
// for checking the layout on a real X server of the wanted size.
#include "Manual.h"
#include "WindowCamera.h"

#include "gui/Startup.h"
#include "gui/backup/TfrmCopiaSicurezza.h"
#include "gui/checks/TfrmCodFisc.h"
#include "gui/checks/TfrmPartitaIva.h"
#include "gui/fleet/TfrmAllegaCartella.h"
#include "gui/fleet/TfrmDisponibili.h"
#include "gui/fleet/TfrmExpFlotta.h"
#include "gui/fleet/TfrmTrovaFlotta.h"
#include "gui/help/HelpTopics.h"
#include "gui/help/TfrmGuida.h"
#include "gui/help/TfrmInfo.h"
#include "gui/help/TfrmSplash.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/TfrmCalendario.h"
#include "gui/register/TfrmExpVisite.h"
#include "gui/register/TfrmNonUsciti.h"
#include "gui/register/TfrmStampaVisita.h"
#include "gui/register/TfrmTrovaVisite.h"
#include "core/fleet/FleetArchive.h"
#include "core/fleet/VehicleRecord.h"
#include "core/register/YearArchive.h"
#include "core/store/StoreErrors.h"
#include "core/store/Workstation.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {
// A few sample vehicles, so the fleet lists and the export show lines.
void writeSampleFleet(const CardArchive<VehicleRecord> &fleet)
{
    // Brand, model, plate, driver and availability of each sample vehicle.
    const char *const vehicles[][5] = {{"Fiat", "Panda", "AB123CD", "Mario Rossi", "Sì"},
                                       {"Iveco", "Daily 35C", "CD456EF", "Giulia Bianchi", "Sì"},
                                       {"Ford", "Transit", "EF789GH", "Luca Verdi", "No"},
                                       {"Renault", "Master", "GH012IL", "Anna Esposito", "Sì"}};
    for (const auto &v : vehicles) {
        VehicleRecord card;
        card.Veicolo = QStringLiteral("Autocarro");
        card.Marca = QString::fromUtf8(v[0]);
        card.Modello = QString::fromUtf8(v[1]);
        card.Targa = QString::fromUtf8(v[2]);
        card.Conducente = QString::fromUtf8(v[3]);
        card.Recapito = QStringLiteral("3331234567");
        card.Disponibile = QString::fromUtf8(v[4]);
        card.Note = QStringLiteral("Tagliando ogni 30000 km");
        // An IoError on any append stops the fleet with the cards already written.
        try {
            fleet.Append(card);
        } catch (const IoError &) {
            return;
        }
    }
}

// The pictures, each saved as it is taken; counts the ones not saved.
class Album
{
public:
    explicit Album(const QString &folder)
        : m_folder(folder)
    {
    }

    void Save(const QImage &picture, const QString &name)
    {
        // A null picture, as ScreenPicture returns for a screen that is not in the program, fails
        // to save and so counts as a failure too.
        if (!picture.save(m_folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            ++m_failed;
    }
    void TakeScreen(ScreenId id, const QString &name, const std::function<void(QWidget *)> &prepare = {})
    {
        Save(m_camera.ScreenPicture(id, prepare), name);
    }
    template <class Dialog, class... Args>
    void TakeDialog(ScreenId owner, const QString &name, const std::function<void(Dialog &)> &prepare = {},
                    Args... args)
    {
        Save(m_camera.DialogPicture<Dialog>(owner, prepare, args...), name);
    }
    bool AllSaved() const { return m_failed == 0; }

private:
    QString m_folder;
    // The whole desktop, with time for a real X server to paint.
    WindowCamera m_camera{QGuiApplication::primaryScreen()->availableGeometry(), 150};
    int m_failed = 0;
};
} // namespace

bool WriteWindowPictures(const QString &folder)
{
    // The folder is made before any window exists, so a failure returns false with nothing
    // created.
    if (!QDir().mkpath(folder))
        return false;
    Album album(folder);
    CreateWindows();
    // These first screens are taken with whatever program folder is set on entry. The sample
    // folders come after them.
    album.TakeScreen(ScreenId::Login, "login");
    album.TakeScreen(ScreenId::ChangePassword, "cambia_password");
    album.TakeScreen(ScreenId::StartMenu, "avvio");
    album.TakeScreen(ScreenId::YearMenu, "menu_registro");
    album.TakeScreen(ScreenId::Register, "registro");
    album.TakeScreen(ScreenId::Fleet, "flotta");
    // Each QTemporaryDir lives until the function returns, so its folder stays on disk while later
    // windows may still refer to it. The program folder is reset to empty before the pictures that
    // need no archive.
    QTemporaryDir sample;
    SetProgramFolder(sample.path());
    WriteSampleYear();
    // Statistics is taken three times on the sample year: first as opened, then once with each
    // chart kind's button.
    album.TakeScreen(ScreenId::Statistics, "statistiche");
    album.TakeScreen(ScreenId::Statistics, "statistiche_torta", [](QWidget *s) { OpenSampleChart(s, "btnTorta"); });
    album.TakeScreen(ScreenId::Statistics, "statistiche_barre", [](QWidget *s) { OpenSampleChart(s, "btnBarre"); });
    SetProgramFolder(QString());
    album.TakeDialog<TfrmGuida>(ScreenId::StartMenu, "guida", [](TfrmGuida &help) { help.ShowTopic(HelpStartMenu()); });
    album.TakeDialog<TfrmInfo>(ScreenId::StartMenu, "info");
    album.TakeDialog<TfrmSplash>(ScreenId::StartMenu, "splash");
    // The calendar gets the register as its parent and nullptr as its one further argument, with
    // no prepare step.
    album.TakeDialog<TfrmCalendario>(ScreenId::Register, "calendario", {}, nullptr);
    // The register's dialogs read an archive: an empty one in a folder of its own.
    QTemporaryDir archives;
    SetProgramFolder(archives.path());
    // Year 2026 in an empty folder, so the register's dialogs open on an archive with no cards.
    const CardArchive<VisitRecord> year = YearArchive::Of(QStringLiteral("2026"));
    album.TakeDialog<TfrmNonUsciti>(ScreenId::Register, "non_usciti", {}, year, nullptr);
    album.TakeDialog<TfrmTrovaVisite>(ScreenId::Register, "trova_visite", {}, year, nullptr);
    album.TakeDialog<TfrmStampaVisita>(ScreenId::Register, "stampa_visita");
    album.TakeDialog<TfrmExpVisite>(ScreenId::Register, "esporta_visite", {}, year);
    QTemporaryDir fleetSample;
    SetProgramFolder(fleetSample.path());
    const CardArchive<VehicleRecord> fleet = FleetArchive::At();
    // The fleet gets a folder of its own, filled with the four sample vehicles before the fleet
    // dialogs are taken.
    writeSampleFleet(fleet);
    album.TakeDialog<TfrmDisponibili>(ScreenId::Fleet, "disponibili", {}, fleet, nullptr);
    album.TakeDialog<TfrmTrovaFlotta>(ScreenId::Fleet, "trova_flotta", {}, fleet, nullptr);
    // This is the same dialog as above, but prepare clicks its search button first, so the picture
    // shows the search after it has run.
    album.TakeDialog<TfrmTrovaFlotta>(
        ScreenId::Fleet, "trova_flotta_risultati",
        [](TfrmTrovaFlotta &search) { search.findChild<QPushButton *>(QStringLiteral("btnCerca"))->click(); }, fleet,
        nullptr);
    album.TakeDialog<TfrmExpFlotta>(ScreenId::Fleet, "esporta_flotta", {}, fleet);
    // Only the first attachment slot is filled, with a file name and its description.
    VehicleAttachments given;
    given.files[0] = QStringLiteral("libretto.pdf");
    given.descriptions[0] = QStringLiteral("Libretto di circolazione");
    album.TakeDialog<TfrmAllegaCartella>(ScreenId::Fleet, "allega_file", {}, given, nullptr);
    // The backup window, as opened and once a copy of the sample fleet is made.
    album.TakeDialog<TfrmCopiaSicurezza>(ScreenId::StartMenu, "copia_sicurezza", {}, ProgramFolder());
    QTemporaryDir stick;
    {
        // The scripted dialogs last only for this block and hold the stick's folder as their
        // chosen folder. They end before the next picture is taken.
        ScriptedDialogs script;
        script.chosenFolders = {stick.path()};
        album.TakeDialog<TfrmCopiaSicurezza>(
            ScreenId::StartMenu, "copia_sicurezza_completata",
            [](TfrmCopiaSicurezza &window) {
                // The copy runs in prepare, so the picture shows the window after it.
                window.findChild<QPushButton *>(QStringLiteral("btnCreaCopia"))->click();
            },
            ProgramFolder());
    }
    // The start menu is taken again while the fleet folder, where the copy was made from, is still
    // the program folder.
    album.TakeScreen(ScreenId::StartMenu, "avvio_dopo_la_copia");
    // The check dialogs need no archive. Each is shown with a code already set through its setter.
    SetProgramFolder(QString());
    album.TakeDialog<TfrmCodFisc>(ScreenId::Fleet, "codfisc",
                                  [](TfrmCodFisc &check) { check.SetCode("RSSMRA85T10A562S"); });
    album.TakeDialog<TfrmPartitaIva>(ScreenId::Fleet, "partitaiva",
                                     [](TfrmPartitaIva &check) { check.SetNumber("00743110157"); });
    // Windows are destroyed before the result is returned. The temporary folders go only when the
    // function returns.
    DestroyWindows();
    return album.AllSaved();
}
